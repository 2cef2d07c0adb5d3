// SPDX-License-Identifier: MIT
#include "ProjectJson.hpp"

#include "bridge/ProductGroup.hpp"

#include <QJsonArray>

namespace web {

namespace {

// Builds a QString from a null-terminated UTF-16 literal, which lets the tables below hold plain
// char16_t pointers in constexpr arrays and still hand Qt a QString wherever a key is needed.
QString s(const char16_t* t) { return QString::fromUtf16(t); }

// Pairs a JSON key with a pointer to a QString member of ProjectData. One table then drives the
// known-key list, the reader and the writer, so the key names cannot differ between the two
// directions.
struct AddressField {
    const char16_t* key;
    QString ProjectData::*field;
};
// Adding an entry here adds the key to the accepted list of project_data, reads it as text of at
// most kLineLength characters and writes it back in projectToJson.
constexpr AddressField kAddress[] = {
    {u"company1", &ProjectData::Firma1},  {u"company2", &ProjectData::Firma2},
    {u"name", &ProjectData::Name},        {u"department", &ProjectData::Abteilung},
    {u"street", &ProjectData::Strasse},   {u"postcode", &ProjectData::PLZ},
    {u"city", &ProjectData::Ort},         {u"phone", &ProjectData::Telefon},
    {u"fax", &ProjectData::Telefax},      {u"email", &ProjectData::Email},
    {u"internet", &ProjectData::Internet}, {u"reference", &ProjectData::Bezug},
};

// Same scheme as AddressField, for the boolean members of projectfile::Environment that make up
// the "environment" object.
struct EnvironmentField {
    const char16_t* key;
    bool projectfile::Environment::*field;
};
constexpr EnvironmentField kEnvironment[] = {
    {u"cooling", &projectfile::Environment::Kuehl},
    {u"stainless", &projectfile::Environment::VA},
    {u"dirt", &projectfile::Environment::Schmutz},
    {u"sensing", &projectfile::Environment::Elektrisch},
    {u"pressure_chamber", &projectfile::Environment::DruckraumEinbau},
    {u"aggressive_media", &projectfile::Environment::TalixMedium},
};

// Upper length of every address field and of each project and note line, in characters.
constexpr int kLineLength = 200;
// Number texts are capped at the project file's own text limit, so an accepted value also fits the
// file.
constexpr int kNumberText = projectfile::kTextLimit;

// Inverse of the emergency_stop mapping in projectFromJson. Any value other than kNotStopNo or
// kNotStopSingleHit is written as "yes", so an unexpected NotStop goes out as "yes".
const char16_t* emergencyStopName(int notStop) {
    switch (notStop) {
    case projectfile::kNotStopNo: return u"no";
    case projectfile::kNotStopSingleHit: return u"single_hit";
    default: return u"yes";
    }
}

} // namespace

projectfile::Project projectFromJson(const QJsonObject& o, const QString& prefix) {
    const Fields f(o, prefix);
    QStringList known{s(u"case"), s(u"data_unit"), s(u"stroke_unit"), s(u"inputs"), s(u"jm"),
                      s(u"temperature"), s(u"group"), s(u"emergency_stop"), s(u"stroke"),
                      s(u"type"), s(u"reaction_time"), s(u"operating_mode"), s(u"environment"),
                      s(u"project_data")};
    // Unknown keys are rejected before any value is read, so a misspelt key is reported even when
    // other fields are also wrong.
    f.onlyKnown(known);
    projectfile::Project p;
    // The default is empty, so a missing case still has to pass caseTextOf, which also supplies
    // the motion and mass the project stores.
    const QString caseId = f.text(s(u"case"), {}, 8);
    const projectfile::CaseText* text = projectfile::caseTextOf(caseId);
    if (!text)
        throw RequestError(400, "names no application case", f.name(s(u"case")));
    p.Bewegung = text->bewegung;
    p.Masse = text->masse;
    // 1 or 2, default 1. It also chooses the temperature default below: "68" when DataUnit is 2,
    // "20" otherwise.
    p.DataUnit = f.integer(s(u"data_unit"), 1, 1, 2);
    p.StrokeUnit = f.integer(s(u"stroke_unit"), 1, 1, 2);
    // At most kInputRows texts, so each index i stays inside p.inputs. Rows after the last one
    // sent keep the value of a default-built Project.
    const QStringList inputs = f.texts(s(u"inputs"), kInputRows, kNumberText);
    // Number texts as the project reader takes them over: a decimal comma becomes a point.
    const auto number = [](const QString& t) { return projectfile::numberText(t, u'.'); };
    for (qsizetype i = 0; i < inputs.size(); ++i)
        p.inputs[static_cast<size_t>(i)] = number(inputs[i]);
    p.jm = f.integer(s(u"jm"), 1, 0, 1);
    p.Temperature = number(f.text(s(u"temperature"), p.DataUnit == 2 ? s(u"68") : s(u"20"), kNumberText));
    // The range check lets 0 to 20 through. The second check also rejects any value that
    // groupCodeOfGruppe maps to a different code.
    p.Gruppe = f.integer(s(u"group"), 0, 0, 20);
    if (projectfile::groupCodeOfGruppe(p.Gruppe) != p.Gruppe)
        throw RequestError(400, "names no product group (0 to 8 or 20)", f.name(s(u"group")));
    // Only the three words are accepted. Any other text, including one in another case, gets a 400
    // naming the field.
    const QString stop = f.text(s(u"emergency_stop"), s(u"yes"), 16);
    if (stop == u"yes")
        p.NotStop = projectfile::kNotStopYes;
    else if (stop == u"no")
        p.NotStop = projectfile::kNotStopNo;
    else if (stop == u"single_hit")
        p.NotStop = projectfile::kNotStopSingleHit;
    else
        throw RequestError(400, "must be \"yes\", \"no\" or \"single_hit\"",
                           f.name(s(u"emergency_stop")));
    // A stroke that is empty after conversion is stored as "Auto", so Hub is never empty. The
    // result pages compare Hub with "Auto" to tell a fixed stroke.
    p.Hub = number(f.text(s(u"stroke"), s(u"Auto"), kNumberText));
    if (p.Hub.isEmpty())
        p.Hub = s(u"Auto");
    p.Type = f.text(s(u"type"), {}, kNumberText);
    p.reactionTime = number(f.text(s(u"reaction_time"), {}, kNumberText));
    p.operatingMode = f.integer(s(u"operating_mode"), 1, 1, 2);
    // Errors in the nested object carry the outer field's name as prefix. Absent flags read as
    // false. If the whole object is absent, the Environment of a default Project stays.
    if (const auto env = f.object(s(u"environment"))) {
        const Fields e(*env, QString::fromStdString(f.name(s(u"environment"))));
        QStringList keys;
        for (const EnvironmentField& k : kEnvironment)
            keys << s(k.key);
        e.onlyKnown(keys);
        for (const EnvironmentField& k : kEnvironment)
            p.environment.*k.field = e.flag(s(k.key), false);
    }
    // Unknown keys inside project_data are rejected as well. Line lists fill their arrays from
    // index 0 up to kProjectLines or kNoteLines entries.
    if (const auto data = f.object(s(u"project_data"))) {
        const Fields d(*data, QString::fromStdString(f.name(s(u"project_data"))));
        QStringList keys{s(u"project_lines"), s(u"note_lines")};
        for (const AddressField& k : kAddress)
            keys << s(k.key);
        d.onlyKnown(keys);
        for (const AddressField& k : kAddress)
            p.projectData.*k.field = d.text(s(k.key), {}, kLineLength);
        const QStringList lines = d.texts(s(u"project_lines"), projectfile::kProjectLines, kLineLength);
        for (qsizetype i = 0; i < lines.size(); ++i)
            p.projectData.projectLines[static_cast<size_t>(i)] = lines[i];
        const QStringList notes = d.texts(s(u"note_lines"), projectfile::kNoteLines, kLineLength);
        for (qsizetype i = 0; i < notes.size(); ++i)
            p.projectData.noteLines[static_cast<size_t>(i)] = notes[i];
    }
    // Derived from the group, never read from the request, so a client cannot set it.
    p.talixBoxShown = bridge::isTalixOrQuon(p.Gruppe);
    return p;
}

// Writes each of the fourteen keys projectFromJson accepts, including defaults and empty texts.
// talixBoxShown is left out because the reader derives it again.
QJsonObject projectToJson(const projectfile::Project& p) {
    QJsonObject o;
    // The case id is derived from the project through caseIdOf rather than stored as a field.
    o[s(u"case")] = projectfile::caseIdOf(p);
    o[s(u"data_unit")] = p.DataUnit;
    o[s(u"stroke_unit")] = p.StrokeUnit;
    QJsonArray inputs;
    for (const QString& t : p.inputs)
        inputs.append(t);
    o[s(u"inputs")] = inputs;
    o[s(u"jm")] = p.jm;
    o[s(u"temperature")] = p.Temperature;
    // Written through the same groupCodeOfGruppe mapping that the reader checks the group against.
    o[s(u"group")] = projectfile::groupCodeOfGruppe(p.Gruppe);
    o[s(u"emergency_stop")] = s(emergencyStopName(p.NotStop));
    o[s(u"stroke")] = p.Hub;
    o[s(u"type")] = p.Type;
    o[s(u"reaction_time")] = p.reactionTime;
    o[s(u"operating_mode")] = p.operatingMode;
    QJsonObject env;
    for (const EnvironmentField& k : kEnvironment)
        env[s(k.key)] = p.environment.*k.field;
    o[s(u"environment")] = env;
    QJsonObject data;
    for (const AddressField& k : kAddress)
        data[s(k.key)] = p.projectData.*k.field;
    QJsonArray lines, notes;
    for (const QString& t : p.projectData.projectLines)
        lines.append(t);
    for (const QString& t : p.projectData.noteLines)
        notes.append(t);
    data[s(u"project_lines")] = lines;
    data[s(u"note_lines")] = notes;
    o[s(u"project_data")] = data;
    return o;
}

// Exactly one of the two keys must be present. Both, or neither, gives the same 400, naming
// "project".
projectfile::Project projectOfRequest(const Fields& f) {
    const bool hasProject = f.has(s(u"project"));
    const bool hasFile = f.has(s(u"file"));
    if (hasProject == hasFile)
        throw RequestError(400, "the request needs either \"project\" or \"file\"", "project");
    if (hasProject)
        return projectFromJson(*f.object(s(u"project")));
    // The file text may be as long as the project file limit. It is read with a point as decimal
    // separator.
    const QString text = f.text(s(u"file"), {}, static_cast<int>(projectfile::kMaxFileSize));
    const projectfile::ReadResult read = projectfile::readProjectText(text.toUtf8(), u'.');
    if (!read.ok)
        throw RequestError(400, read.error.toStdString(), "file");
    // A text the reader accepts but that names no application case is still refused.
    if (projectfile::caseIdOf(read.project).isEmpty())
        throw RequestError(400, "this is no project file: it names no application case", "file");
    return read.project;
}

} // namespace web
