// SPDX-License-Identifier: MIT
// The main window: the case catalogue of the program.
#pragma once

#include "core/CaseCatalogue.hpp"
#include "GroupPictures.hpp"
#include "ProgramStart.hpp"
#include "core/ProjectFile.hpp"
#include "core/WarmUp.hpp"

#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QTimer>

#include <array>
#include <functional>
#include <future>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QGridLayout;
class QMenu;
class QToolBar;
class QToolButton;
class Tberechform;
class TSplashForm;
class CaseSlot;
class CountryMenu;

class Thauptformular : public QMainWindow {
    Q_OBJECT
public:
    // Runs the start-up sequence (FormCreate). When a library cannot be bound the window asks
    // the application to end: terminationRequested() is then true and nothing else was read.
    explicit Thauptformular(QWidget* parent = nullptr);
    // The normal size; the window grows beyond it only when its texts need more room.
    static constexpr int kWindowWidth = 792;
    static constexpr int kWindowHeight = 572;
    ~Thauptformular() override;

    bool terminationRequested() const { return m_terminate; }
    // Whether the work that follows the first drawing of the shown window (product texts,
    // catalogue warm-up) has started.
    bool backgroundWorkStarted() const { return m_warmUp.started(); }
    // The calculation library, bound after the window is first drawn: binds it now, or waits for the binding under way, and says what it found
    // once (a library that cannot be bound ends the program, a catalogue that cannot be read
    // is named). True when it is bound.
    bool ensureCalculationLibrary();

    // The activation sequence; runs whenever the window becomes active.
    void FormActivate();

    // Operations offered to other parts of the program.
    void selectGroup(CaseGroup g);
    CaseGroup currentGroup() const { return m_group; }
    // Picks the case in picture slot `slot` of the current group (a click on its picture).
    void pickSlot(int slot);
    // Picks a case as the case menu does: select its group, then its slot.
    void pickCase(const QString& caseId);
    // Applies the country at position `index` of the country list.
    void applyCountry(int index);
    const CountryList& countries() const { return m_start.countries(); }
    // The maker's logo as the main window shows it.
    const QPixmap& logoPicture() const { return m_logoPicture; }
    // Current text of a caption label ("ch1").
    QString captionText(const QString& label) const;
    // The project-loaded state (set by the project reader, cleared on activation).
    bool projectLoaded() const { return m_projectLoaded; }
    void setProjectLoaded(bool on) { m_projectLoaded = on; }
    // Reads a project file and opens its case, which takes the project over ("Projekt öffnen"
    // after the file dialog). A file that cannot be read is reported; one that names no case
    // opens nothing.
    void openProjectFile(const QString& path);
    // A project file named on the command line ("qelprog FILE", the desktop entry's file):
    // opened once the window has been activated the first time.
    void openProjectAtStart(const QString& path) { m_startProject = path; }
    // The calculation window while a case is being worked on, else nullptr.
    Tberechform* calculationWindow() const { return m_calcWindow.get(); }

    // Shows a modal window. Tests replace it so that no event loop blocks.
    using ModalRunner = std::function<int(QDialog&)>;
    static void setModalRunner(ModalRunner runner);
    static int runModal(QDialog& dialog);

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Start-up (hpform.cpp)
    void FormCreate();
    bool FormClose();
    void buildWindow();
    void buildMenus();
    void buildStatusBar();
    void updateClock();
    void runUpdater(const QString& parameters);
    void showInformationWindow();

    // Project files (hpformProject.cpp)
    void openProject();

    // Case catalogue (hpformCases.cpp)
    void buildPictureArea();
    // Puts the current group's cells into the picture grid, its captions above its pictures.
    void arrangeGroup();
    void fitWindowToContent();
    // Gives the picture slots the sizes group `g` shows them at.
    void sizeSlots(CaseGroup g);
    bool loadGroupPictures(CaseGroup g, QString* failedFile);
    void setCaseTexts();

    // Countries and languages (sprachen.cpp)
    void buildCountryMenu();
    void setMainWindowTexts();
    void openLanguageEditor();

    QString m_folder;
    // The steps of the start a headless print shares: settings, libraries, languages.
    ProgramStart m_start;
    bool m_terminate = false;
    bool m_firstActivation = true;
    bool m_activating = false;
    int m_activations = 0; // completed activation sequences
    // The first activation runs when the window is first shown; the window system's own
    // activation that follows it is the same one and is not run again.
    bool m_shownActivationPending = false;
    CatalogueWarmUp m_warmUp;
    // The product texts and the catalogue warm-up start once the shown window is first drawn.
    bool m_backgroundStarted = false;
    void startBackgroundWork();
    // Once the library is bound: the catalogue warm-up.
    void startWarmUp();
    GroupPictures m_firstPictures; // the group shown first, decoded while the window is built
    // Runs the activation sequence once the window system had `delayMs` to activate the window
    // itself; without a window manager (or one that does not focus) it may never do so.
    void ensureActivation(int delayMs);
    bool m_projectLoaded = false;
    std::optional<projectfile::Project> m_loadedProject; // LoadedProject while it is restored
    // The project data of the session while an opened project's window shows its own.
    struct DataBeforeProject {
        ProjectData project;
        bool firstActivationPending = true;
    };
    std::optional<DataBeforeProject> m_dataBeforeProject;
    QString m_startProject;
    CaseGroup m_group = CaseGroup::Horizontal;
    std::unique_ptr<Tberechform> m_calcWindow;
    TSplashForm* m_splash = nullptr;

    // widgets
    QToolButton* m_flagButton = nullptr;
    CountryMenu* m_countryMenu = nullptr;
    QLabel* m_logo = nullptr;
    QPixmap m_logoPicture;
    QToolBar* m_groupBar = nullptr;
    QActionGroup* m_groupActions = nullptr;
    std::array<QAction*, kCaseGroups> m_groupAction{};
    QWidget* m_pictureArea = nullptr;
    QGridLayout* m_slotGrid = nullptr;
    std::array<QWidget*, kPictureSlots> m_cells{}; // a caption above a picture slot
    std::array<CaseSlot*, kPictureSlots> m_slots{};
    QMap<QString, QLabel*> m_captionLabels; // by label name
    QMap<QString, QAction*> m_caseActions;  // by CaseId
    QMenu* m_menuDatei = nullptr;
    QMenu* m_menuFall = nullptr;
    QMenu* m_menuDienste = nullptr;
    QMenu* m_menuInfo = nullptr;
    QAction* m_miProjektOeffnen = nullptr;
    QAction* m_miBeenden = nullptr;
    QAction* m_miSprachen = nullptr;
    QAction* m_miUpdateCheck = nullptr;
    QAction* m_miUpdateOptions = nullptr;
    QAction* m_miTechnischeBerater = nullptr;
    QAction* m_miInfoUeber = nullptr;
    QAction* m_miInhalt = nullptr;
    QAction* m_miSuche = nullptr;
    QLabel* m_statusHint = nullptr;
    QLabel* m_statusTime = nullptr;
    QLabel* m_statusDate = nullptr;
    QTimer m_clock;
    QTimer m_updaterTimer;
};

// A picture slot of the picture area: scales its picture proportionally, shows a hand cursor
// and reports clicks.
class CaseSlot : public QLabel {
    Q_OBJECT
public:
    explicit CaseSlot(int number, QWidget* parent);
    int number() const { return m_number; }
    void setPicture(const QPixmap& p);
    const QPixmap& picture() const { return m_picture; }
    bool isUpright() const { return m_upright; }
    void setUpright(bool on) { m_upright = on; }

signals:
    void clicked(int number);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void rescale();
    int m_number;
    bool m_upright = false;
    QPixmap m_picture;
};
