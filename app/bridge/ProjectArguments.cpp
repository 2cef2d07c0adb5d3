// SPDX-License-Identifier: MIT
#include "ProjectArguments.hpp"

#include "CalcArguments.hpp"
#include "ProductGroup.hpp"
#include "UnitSwitch.hpp"
#include "Units.hpp"
#include "core/CaseCatalogue.hpp"

namespace bridge {

namespace {

// The letter that begins the designations of the Talix family.
constexpr QChar kTalixFamilyLetter = u'G';

} // namespace

bool restoresAsTalix(const projectfile::Project& p) {
    return p.Type.isEmpty() ? projectfile::groupCodeOfGruppe(p.Gruppe) == kTalix
                            : p.Type.startsWith(kTalixFamilyLetter);
}

int restoredGroupCode(const projectfile::Project& p) {
    const int code = projectfile::groupCodeOfGruppe(p.Gruppe);
    if (p.NotStop != projectfile::kNotStopNo && !isClampingGroup(code) && code != kQuon &&
        restoresAsTalix(p))
        return kTalix;
    return code;
}

ProjectCalculation projectCalculation(const projectfile::Project& p, const QString& currency,
                                      QChar separator) {
    ProjectCalculation c;
    c.caseId = projectfile::caseIdOf(p);
    c.groupCode = restoredGroupCode(p);
    const bool clamping = isClampingGroup(c.groupCode);
    // Inertia is chosen only where the case offers the choice and the project stores jm as 0; it
    // then turns off jmOnMass and sets the engine's angular flag to 1 further down.
    const bool inertia = caseHasInertiaChoice(c.caseId) && p.jm == 0;
    const bool emergencyStop = p.NotStop != projectfile::kNotStopNo;

    // The stored input texts are copied row by row, and the emergency-stop and reaction-time rows
    // are overridden before zuweisen checks them.
    AssignInput in;
    for (int k = 0; k < kInputRows; ++k)
        in.texts[static_cast<size_t>(k)] = p.inputs[static_cast<size_t>(k)];
    // The cycles per hour of an emergency stop are 1, as the window sets them.
    if (emergencyStop)
        in.texts[3] = QStringLiteral("1");
    // Row 10 holds the reaction time for the clamping groups only; every other group gets an empty
    // text there, whatever the project stored.
    in.texts[10] = clamping ? p.reactionTime : QString();
    in.caseId = c.caseId;
    in.groupCode = c.groupCode;
    in.jmOnMass = !inertia;
    in.separator = separator;
    // zuweisen must run before buildCaseArguments, because the case values are built from the
    // assigned inputs in c.inputs and not from the project's raw texts.
    c.inputs.zuweisen(in);

    EngineArguments& a = c.arguments;
    const CaseArguments caseArgs =
        buildCaseArguments(c.caseId, c.inputs, p.DataUnit, inertia, c.groupCode);
    a.caseId = caseArgs.caseId;
    a.values = caseArgs.values;
    a.mass1 = caseArgs.mass1;
    a.mass2 = caseArgs.mass2;

    EnvironmentOptions o;
    o.groupCode = c.groupCode;
    o.cooling = p.environment.Kuehl;
    o.stainless = p.environment.VA;
    o.dirt = p.environment.Schmutz;
    o.sensing = p.environment.Elektrisch;
    // The pressure-chamber option is limited to the four shock-absorber groups. sixBar takes the
    // same stored flag for every group.
    o.pressureChamber = p.environment.DruckraumEinbau &&
                        (c.groupCode == kEmpfehlung || c.groupCode == kSoftContact ||
                         c.groupCode == kEinstellbar || c.groupCode == kKorvanter);
    o.aggressiveMedia = p.environment.TalixMedium;
    o.oiled = p.operatingMode == 2;
    o.sixBar = p.environment.DruckraumEinbau;
    o.strokeUnit = p.StrokeUnit;
    a.environment = buildEnvironmentText(o);

    a.currency = currency;
    a.category = c.groupCode;
    // A stroke of "Auto", or one that does not parse, becomes 0.0.
    a.stroke = p.Hub == u"Auto" ? 0.0 : parseDecimal(p.Hub, separator).value_or(0.0);
    const bool fahrenheit = p.DataUnit == units::kImperial;
    const TemperatureRange range = fahrenheit ? kFahrenheitRange : kCelsiusRange;
    // The stored temperature is first clamped into the range of the project's unit system, with 20
    // (Celsius) or 68 (Fahrenheit) as the fallback. It is then parsed with '.' as the separator
    // and converted to Celsius.
    const ClampResult t =
        ClampIntegerEdit(p.Temperature, range.minimum, range.maximum, fahrenheit ? 68 : 20);
    a.temperature =
        temperatureCelsius(parseDecimal(t.text, QLatin1Char('.')).value_or(0.0), fahrenheit);
    a.angular = inertia ? 1 : 0;
    a.cycles = cyclesArgument(c.inputs.value(4), emergencyStop);
    // roundHalfEven sends a halfway value to the even neighbour, so an absorber count of 2.5
    // becomes 2 and 3.5 becomes 4.
    a.absorbers = roundHalfEven(c.inputs.value(5));
    // The single hit is offered for the Empfehlung group only.
    a.hitMode =
        p.NotStop == projectfile::kNotStopSingleHit && c.groupCode == kEmpfehlung ? 2 : 0;
    a.orderId = 1;
    return c;
}

} // namespace bridge
