// SPDX-License-Identifier: MIT
#include "EditorTexts.hpp"

#include <cstring>

namespace qel::langedit {

namespace {

// The only languages the window's texts exist in; every other choice falls back to English.
enum class Language { English, German, French };

// A function-local static, so one choice is shared by every editorText call for the whole run. It
// stays English until setEditorLanguage is called.
Language& chosen() {
    static Language l = Language::English;
    return l;
}

// One entry of the table. The English wording serves both as the lookup key and as the English
// text.
struct Text {
    const char* english;
    const char* german;
    const char* french;
};

// Lookup compares the caller's string byte for byte with `english`, so callers must pass the
// wording exactly as written here, including punctuation, ampersands and line breaks. Any wording
// missing from this table shows in English whatever language is chosen. All entries are UTF-8 and
// are read with fromUtf8.
constexpr Text kTexts[] = {
    {"Language Management", "Sprachenverwaltung", "Gestion des langues"},
    {"Initial language", "Ausgangssprache", "Langue de départ"},
    {"Target language", "Zielsprache", "Langue cible"},
    {"Search", "Suche", "Recherche"},
    {"Edit", "Bearbeiten", "Modifier"},
    {"New", "Neu", "Nouveau"},
    {"read-only", "schreibgeschützt", "lecture seule"},
    {"Target text", "Zieltext", "Texte cible"},
    {"Enter stores the text, Escape takes it back, Up and Down move to the previous or next "
     "row; Shift+Enter starts a new line",
     "Eingabe speichert den Text, Esc nimmt ihn zurück, Pfeil auf und ab wechseln zur vorigen "
     "oder nächsten Zeile; Umschalt+Eingabe beginnt eine neue Zeile",
     "Entrée enregistre le texte, Échap l'annule, Haut et Bas passent à la ligne précédente ou "
     "suivante ; Maj+Entrée commence une nouvelle ligne"},
    {"Insert row", "Zeile einfügen", "Insérer une ligne"},
    {"Delete row", "Zeile löschen", "Supprimer la ligne"},
    {"Language name", "Name der Sprache", "Nom de la langue"},
    {"Character set", "Zeichensatz", "Jeu de caractères"},
    {"Store", "Speichern", "Enregistrer"},
    {"Take back", "Zurücknehmen", "Annuler"},
    {"&File", "&Datei", "&Fichier"},
    {"Create online textfile for start language", "Online-Textdatei der Startsprache erstellen",
     "Créer le fichier texte en ligne de la langue de départ"},
    {"Database Update Check (recommended after updating the language database tables)",
     "Datenbank-Abgleich (empfohlen nach einer Aktualisierung der Sprachtabellen)",
     "Contrôle de la base (recommandé après une mise à jour des tables de langues)"},
    {"Exit", "Beenden", "Quitter"},
    {"&View", "&Ansicht", "&Affichage"},
    {"Display language table entries in alphabetical order",
     "Einträge der Sprachtabellen alphabetisch anzeigen",
     "Afficher les entrées des tables de langues par ordre alphabétique"},
    {"&Help", "&Hilfe", "&Aide"},
    {"About", "Über", "À propos"},
    {"Connect to the Qel web site", "Verbindung mit der Qel-Webseite herstellen",
     "Ouvrir le site web de Qel"},
    {"Text files (*.txt)", "Textdateien (*.txt)", "Fichiers texte (*.txt)"},
    {"Are you sure you want to create a new language database table?",
     "Soll wirklich eine neue Sprachtabelle angelegt werden?",
     "Voulez-vous vraiment créer une nouvelle table de langue ?"},
    {"The new databases could not have been created! Please check that the program "
     "directories are not read-only.",
     "Die neuen Tabellen konnten nicht angelegt werden. Bitte prüfen Sie, ob die "
     "Programmverzeichnisse schreibgeschützt sind.",
     "Les nouvelles tables n'ont pas pu être créées. Vérifiez que les dossiers du programme ne "
     "sont pas en lecture seule."},
    {"A new language database table '%1' has been created and is ready for editing.\n\nPlease "
     "select the charset and enter the name of the target language at first.",
     "Die neue Sprachtabelle „%1“ ist angelegt und kann bearbeitet werden.\n\nBitte wählen Sie "
     "zuerst den Zeichensatz und geben Sie den Namen der Zielsprache ein.",
     "La nouvelle table de langue « %1 » est créée et prête à être modifiée.\n\nChoisissez "
     "d'abord le jeu de caractères et saisissez le nom de la langue cible."},
    {"Key (variableformer) of the new row:", "Schlüssel (variableformer) der neuen Zeile:",
     "Clé (variableformer) de la nouvelle ligne :"},
    {"Delete the row '%1' from every language table?",
     "Die Zeile „%1“ aus allen Sprachtabellen löschen?",
     "Supprimer la ligne « %1 » de toutes les tables de langues ?"},
    {"Are you sure to let the program check the consistency of the language database "
     "entries?\n\nThis procedure is recommended each time after you have obtained and "
     "installed an update of the language database tables.",
     "Soll das Programm die Einträge der Sprachtabellen jetzt abgleichen?\n\nDas empfiehlt sich "
     "nach jeder Aktualisierung der Sprachtabellen.",
     "Le programme doit-il contrôler la cohérence des entrées des tables de langues ?\n\nCe "
     "contrôle est recommandé après chaque mise à jour des tables de langues."},
    {"The databases could not have been updated! Please check that the database files are not "
     "read-only.",
     "Die Tabellen konnten nicht abgeglichen werden. Bitte prüfen Sie, ob die Tabellendateien "
     "schreibgeschützt sind.",
     "Les tables n'ont pas pu être mises à jour. Vérifiez que les fichiers des tables ne sont "
     "pas en lecture seule."},
    {"Qel language table editor: the translation tables of the shock-absorber selection program",
     "Qel-Sprachtabellen-Editor: die Übersetzungstabellen des Stoßdämpfer-Berechnungsprogramms",
     "Éditeur des tables de langues Qel : les tables de traduction du programme de calcul "
     "d'amortisseurs"},
    {"Version", "Version", "Version"},
};

} // namespace

// Only the complete names "Germany" and "France", after trimming and ignoring case, switch the
// language. For example, " germany " gives German, while "Deutschland" or "UK" give English. The
// window calls this before it builds any control, because each caption is fetched once, when its
// control is made.
void setEditorLanguage(const QString& country) {
    const QString c = country.trimmed();
    chosen() = c.compare(u"Germany", Qt::CaseInsensitive) == 0  ? Language::German
               : c.compare(u"France", Qt::CaseInsensitive) == 0 ? Language::French
                                                                : Language::English;
}

QString editorText(const char* english) {
    // In English mode the table is not searched at all. Otherwise the scan is linear and the first
    // matching entry wins.
    if (chosen() != Language::English)
        for (const Text& t : kTexts)
            if (std::strcmp(t.english, english) == 0)
                return QString::fromUtf8(chosen() == Language::German ? t.german : t.french);
    // Reached in English mode, or when no entry matches the wording.
    return QString::fromUtf8(english);
}

} // namespace qel::langedit
