/* SPDX-License-Identifier: MIT */
/* libQellib: the calculation engine and the product catalogue.
 *
 * All functions keep one calculation state inside the library: a call of Qelapplication fills
 * it, the limit and accessory functions read what the last call left. One thread, one call at a
 * time. Units are SI unless a comment says otherwise. No function lets an exception escape and
 * no function writes past the highest index (High) a caller passes with an array. */
#ifndef QELLIB_H
#define QELLIB_H

#include "qel_abi.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One calculation: takes the case inputs, computes the case energies, preselects and rates
 * catalogue products and writes up to High + 1 result rows (row k from candidate slot k + 1).
 *
 * casetmp          case identifier ("1", "2.1", "6.1a", ... "22")
 * environmenttmp   seven option characters (coolant, route/sub-category, dirt, signal,
 *                  pressure, price region, unit system "2" = inch)
 * tmp_Waehrung     currency code of the price lists ("EUR", "USD", "GBP")
 * categorytmp      product group (0 recommendation, 1 soft contact, 2 adjustable, 3 Talix,
 *                  4 Korvanter, 5..8 brakes and positioning, 20 Quon)
 * xtmp             strokes per hour; 0 asks for emergency-stop use
 * numbertmp        number of absorbers sharing the load
 * opttmp           1: speed and mass are angular speed and moment of inertia (cases 5, 7, 8, 9)
 * sparetmp         not used (pass 0)
 * xtmp1            hit mode: 0 normal, 1 emergency variant, 2 single hit
 * orderid          sort order of the result (see QelgetOrderBy)
 * mass1tmp/mass2tmp  the two masses, kg
 * stroketmp        stroke chosen by the user, mm (inch when environment position 6 is "2");
 *                  0 = automatic
 * temperaturetmp   ambient temperature, degrees C
 * valuestmp        case inputs, slots 0..4
 * counttmp         out: number of rows written (never more than the smallest High + 1); 0
 *                  after error codes 1 and 2
 * res*             out: result columns; resSpare is never written
 * errortmp         out: 0 success, 1 unknown case, 2 fault while taking the inputs over,
 *                  3 fault during preselection, rating or the given-stroke row, also a
 *                  catalogue table, password picture or alias file that cannot be read
 *                  (QelgetLastFailure names it); the rows stored before the fault are
 *                  returned, but they are no offer
 *
 * The texts written to resArticle, resNotes and resPicture belong to the library and stay
 * valid until the next call of Qelapplication. */
QEL_EXPORT void Qelapplication(
    const char16_t* casetmp, const char16_t* environmenttmp, const char16_t* tmp_Waehrung,
    int32_t categorytmp, int32_t xtmp, int32_t numbertmp, int32_t opttmp, int32_t sparetmp,
    int32_t xtmp1, int32_t orderid, double mass1tmp, double mass2tmp, double stroketmp,
    double temperaturetmp, const double* valuestmp, int32_t valuestmp_high, int32_t* counttmp,
    const char16_t** resArticle, int32_t resArticle_high, double* resW1, int32_t resW1_high,
    double* resW2, int32_t resW2_high, double* resW3, int32_t resW3_high, double* resUtil,
    int32_t resUtil_high, double* resW4, int32_t resW4_high, double* resUtilHour,
    int32_t resUtilHour_high, double* resVD, int32_t resVD_high, double* resMe,
    int32_t resMe_high, double* resSupportForce, int32_t resSupportForce_high,
    double* resDecelTime, int32_t resDecelTime_high, double* resDecel, int32_t resDecel_high,
    double* resAngle, int32_t resAngle_high, double* resStroke, int32_t resStroke_high,
    double* resWeMin, int32_t resWeMin_high, double* resWeMax, int32_t resWeMax_high,
    double* resPrice, int32_t resPrice_high, double* resPriceWeb, int32_t resPriceWeb_high,
    const char16_t** resNotes, int32_t resNotes_high, const char16_t** resPicture,
    int32_t resPicture_high, const char16_t** resSpare, int32_t resSpare_high,
    int32_t* resCategory, int32_t resCategory_high, int32_t* errortmp);

/* Limit values of result row `row` (1-based) of the last calculation: how far one input may
 * move before that row's absorber no longer fits. A row the last calculation did not return
 * (row < 1, beyond its candidate rows, the given-stroke row, or no calculation yet) and a
 * floating-point fault inside the search answer 0; nothing outside the candidate table is
 * touched. In emergency-stop use a safety absorber (designation beginning with ZVZ, VH, JH or
 * ZW) answers the inputs of the calculation. Searches stop after 10 000 steps. */
/* Permissible mass range, kg. */
QEL_EXPORT void Qellimits(int32_t row, double* lower, double* upper);
/* Permissible impact-speed range, m/s (drop height in m for cases 6, 6.1, 6.2, 6.2a). */
QEL_EXPORT void Qellimits2(int32_t row, double* first, double* second);
/* Highest strokes per hour (whole number). */
QEL_EXPORT void Qellimitsx(int32_t row, double* value);
/* Highest drive force, N. */
QEL_EXPORT void QellimitsF(int32_t row, double* force);
/* Highest drive torque, Nm. */
QEL_EXPORT void QellimitsM(int32_t row, double* torque);

/* The stop of result row `row` (1-based) of the last calculation, modelled over its stroke:
 * the force of one absorber F(s) and the load's speed, deceleration and time along the stroke.
 * Shock absorbers (groups 0 and 2, emergency use included) brake with their linear-deceleration
 * characteristic, soft-contact types (group 1) build their force over the first quarter of the
 * stroke; both peak at the row's support force (divided by the number of absorbers) where the
 * load allows and absorb the row's W3. Profile dampers (group 3) follow their measured force
 * curve up to the point where it has taken the energy. The load is reduced per absorber as the
 * rating sees it: mass 2 (W3 - W2) / vD^2 at the impact speed vD, pushed on by W2 / stroke.
 *
 * s, F, t, v, a   out: stroke (m), force of one absorber (N), time (s), speed (m/s) and
 *                 deceleration (m/s^2, drive and weight included; negative while the load still
 *                 speeds up), High + 1 points each from the impact to the rest; a null array is
 *                 skipped. High must be 1 to 9999 (2 to 10 000 points).
 * figures         out (may be null): the summary of the stop, see QelStopFigures.
 * Returns 0 done; 1 the row has no stop model (not a row of the last calculation, brakes,
 * positioning units, compensating elements, damping plates, a row without energy or speed;
 * QelgetLastFailure says why); 2 a High outside 1 to 9999; 3 an unexpected fault. Nothing is
 * written unless 0 is returned. */
typedef struct QelStopFigures {
    int32_t characteristic;  /* 1 linear deceleration, 2 soft contact, 3 measured force curve */
    int32_t points;          /* points written to each array */
    double mass;             /* kg, moving mass per absorber */
    double driveForce;       /* N per absorber, constant over the stroke */
    double energy;           /* J, area under F(s) up to the rest (the row's W3) */
    double peakForce;        /* N, one absorber */
    double peakDeceleration; /* m/s^2 */
    double stopTime;         /* s */
    double stopDistance;     /* m */
    double endSpeed;         /* m/s left at the end of the stroke; 0 when the load rests */
} QelStopFigures;
QEL_EXPORT int32_t QelstopCurves(int32_t row, double* s, double* F, double* t, double* v,
                                 double* a, int32_t high, QelStopFigures* figures);

/* Drop height h (m) that gives speed v (m/s): h = v*v/19.62. */
QEL_EXPORT void Qelvtoh(double v, double* h);
/* Speed v (m/s) after a drop of h (m): v = sqrt(h*19.62); NaN for a negative height. */
QEL_EXPORT void Qelhtov(double h, double* v);
/* Force (N) of a cylinder with piston d1 and rod d2 (mm, annular area) at p bar. */
QEL_EXPORT void Qelforce(double d1, double d2, double p, double* F);
/* x = a/b*c/1000 (infinite, or NaN for 0/0, when b is 0). */
QEL_EXPORT void Qelvd(double a, double b, double c, double* x);
/* 1 switches the catalogue to its older-types tables; any other value to the current ones. */
QEL_EXPORT void Qeloldnew(uint8_t oldTypes);

/* Why the last calculation stored no product (shock-absorber groups 0 to 2). `reason`:
 * 0 none (a product was found, the group is not surveyed or no calculation ran yet),
 * 1 energy per stroke: `load` = W3 (J), `high` = largest rating of the group (J);
 * 2 energy per hour: `load` = W4 (J/h), `high` = largest permissible energy per hour (J/h);
 * 3 impact speed: `load` = vD (m/s), `low`..`high` = span of the group's speed windows;
 * 4 effective mass: `load` = me (kg), `low`..`high` = span of the group's mass ranges;
 * 5 no product has the chosen stroke; 6 no product meets the chosen conditions of use;
 * 7 each limit is met by some product, all of them by none.
 * Unused figures are 0; null pointers are skipped. */
QEL_EXPORT void QelnoFitReason(int32_t* reason, double* load, double* low, double* high);

/* What would make the load of the last calculation fit, when QelnoFitReason names a reason.
 * strokeGiven  1 when the limits were those of the stroke the user chose ("with this stroke").
 * absorbers    absorbers in parallel that bring the energy per stroke or per hour or the
 *              effective mass within the group's best (0: no such count, or more than 64).
 * speed, mass  the highest speed input and mass at which the group's largest rating takes the
 *              energy per stroke (reason 1, cases 1, 2, 5, 7, 8, 9, 19, 22), or the speed input
 *              that brings the impact speed to the group's highest (reason 3); 0 = none.
 * cycles       the most strokes per hour the group's best takes (reason 2); 0 = none.
 * nearArticles, nearLimits  reason 7: the designations of up to three products that came
 *              closest, and for each the limits it breaks as bits (1 energy per stroke, 2 energy
 *              per hour, 4 impact speed, 8 effective mass, 16 strokes per hour); nearLimits holds
 *              at most nearLimits_high + 1 entries.
 * Returns the number of near products (0 without reason 7). Null pointers are skipped. */
QEL_EXPORT int32_t QelnoFitAdvice(int32_t* strokeGiven, int32_t* absorbers, double* speed,
                                  double* mass, double* cycles, QelStringList* nearArticles,
                                  int32_t* nearLimits, int32_t nearLimits_high);

/* When the last calculation found no product (QelnoFitReason names a reason): the other
 * product groups in which the same load, with the stroke on automatic, finds products. Tried are
 * the regular (0), soft-contact (1) and adjustable (2) shock absorbers and, for loads that move
 * in a line, the profile dampers (3), each from a calculation of one of these groups. The group
 * codes go to categories[0 ..], at most categories_high + 1 of them; returns how many were
 * written. The other groups are calculated on a state of their own: the last calculation's
 * rows, limits and accessories stay as they were. */
QEL_EXPORT int32_t QelnoFitOtherGroups(int32_t* categories, int32_t categories_high);

/* Accessories of every row of the last calculation.
 * edition 3 reads the North-American article column; `unused` is ignored.
 * articles[i] receives the designation of row i + 1 (at most articles_high + 1 rows).
 * Each matrix is row-major with (slot_high + 1) slots per row and (row_high + 1) rows:
 * cell [i][j] is matrix[i * (slot_high + 1) + j]. Accessories beyond the caller's slots are
 * left out; unused cells are set to NULL. Texts belong to the library and stay valid until
 * the next call of Qelaccessories or Qelapplication. */
QEL_EXPORT void Qelaccessories(int32_t edition, int32_t unused, const char16_t* currency,
                               const char16_t** articles, int32_t articles_high,
                               const char16_t** accArticle, const char16_t** accCode,
                               const char16_t** accDescription, const char16_t** accPrice,
                               const char16_t** accPriceWeb, const char16_t** accLeadTime,
                               const char16_t** accTypeExt, const char16_t** accPicture,
                               int32_t row_high, int32_t slot_high);

/* Fills the caller's list with "Auto" and the distinct strokes of a product group read from
 * column `column` ("stroke_nominal", "stroke_inchnom" or "thread"). */
QEL_EXPORT void QelgetStrokes(int32_t categorytmp, const char16_t* column,
                              QelStringList* slStrokes);
/* Fills the caller's list with the sort-order texts (translation keys) of shock absorbers
 * (QelgetOrderBy) or profile dampers (QelgetOrderBy2), in ascending order number.
 * Returns 0 on success; non-zero when the settings could not be read (the list is then
 * unchanged). */
QEL_EXPORT int32_t QelgetOrderBy(QelStringList* slOrderBy);
QEL_EXPORT int32_t QelgetOrderBy2(QelStringList* slOrderBy);

/* Counts one use in data_stats/statsosa.xml (statsosaex.xml when a name is given). */
QEL_EXPORT void statistics(int8_t tmp_setting, int8_t tmp_lang, int8_t tmp_prodgrp,
                           const char16_t* tmp_spname);

/* Reads the catalogue's tables once (keys derived, files decrypted) so that the first
 * calculation does not wait for it. Touches no calculation state: a program may call it on a
 * worker thread while its user interface starts; the other exports may run meanwhile. Returns
 * the number of tables read; a table that cannot be read is left for its statement to report. */
QEL_EXPORT int32_t Qelwarmup(void);

/* Runs one calculation of every product family (shock absorbers linear, rotary and for
 * emergency stop, soft contact, adjustables, profile dampers) with the given currency and the
 * stroke unit (inches when inchtmp is non-zero), on a calculation state of its own: the first
 * real calculation then finds its statements prepared, its memory allocated and its curves
 * parsed. Touches no calculation state and may run on a worker thread while the other exports
 * run; call it after Qelwarmup. Returns the number of families that found candidates. */
QEL_EXPORT int32_t QelwarmupCalculations(const char16_t* tmp_Waehrung, int32_t inchtmp);

/* Why the last call into this library did not do its work, for any reason other than "nothing
 * fits": the fault behind error codes 1 to 3 of Qelapplication, a catalogue table that cannot
 * be opened and why (missing, damaged, wrong password), a missing password picture or alias
 * file, a row the limit functions do not know, a statistics file that cannot be written.
 * The empty text when the last call had no such failure (error codes of the other functions
 * stay as they are). The text belongs to the library; it stays valid until the next call. */
QEL_EXPORT const char16_t* QelgetLastFailure(void);

/* Sizing guidance of the last calculation: which row an application engineer would choose.
 * The guidance limit (default 80 %) and the near-limit (default 90 %) are read at every
 * calculation from the settings file QELBEREC.INI, section [Auslegung], keys Richtwert and
 * Grenzbereich (percent, above 0 and at most 100). Rows above the near-limit carry note__19.
 * The recommended row is the cheapest by total price whose utilisations per stroke and per hour
 * stay at or below the guidance limit and whose notes neither ask for consultation nor block
 * the use (high cycle rate, temperature range or cold, impact angle, safety-body support force,
 * environment, upper mass, adjustables in parallel, clamping cycles, impact speed outside the
 * catalogue range, external media). `reason`: 0 no rows (nothing fits, the given-stroke row);
 * 1 within the guidance limit; 2 no row within it: the least-loaded row without such a note;
 * 3 every row carries such a note: the least-loaded row; 4 a group without utilisation
 * ratings (clamping, damping plates, compensating elements): the cheapest row without such a
 * note. `recommendedRow` is 1-based (0 = none); `count` is the number of rows the guidance
 * covers (the rows of the last calculation). The sort order whose settings row has factor2 = 1
 * ("recommended first") returns the recommended row as row 1. Null pointers are skipped. */
QEL_EXPORT void QelsizingGuidance(int32_t* recommendedRow, int32_t* reason,
                                  double* guidanceLimit, double* nearLimit, int32_t* count);

/* Per row of the last calculation (element i = row i + 1), each array up to its own High:
 * totalPrice   the row's list price plus the accessories its notes ask for (oil tank, oil-circuit
 *              connection, air-purge adapter, pin guide, protective cap, switch head and
 *              sleeve, flange); 99999 when the row's price or a required accessory's price is
 *              on request. Never below the row's price.
 * decelPayload peak deceleration of the payload at the absorber, m/s^2, from the support force
 *              less what keeps pushing (drive force, weight along the path, drive torque):
 *              a = (FR/n - W2/s) / (2 W1 / vD^2); NaN where it does not apply (brakes,
 *              clamping elements, damping plates).
 * load         the larger utilisation (per stroke, per hour), %; 0 in groups without ratings.
 * flags        bit 0: a note asks for consultation or blocks the use; bit 1: above the
 *              near-limit; bit 2: the recommended row.
 * Returns the number of rows the guidance covers. */
QEL_EXPORT int32_t QelsizingRows(double* totalPrice, int32_t totalPrice_high,
                                 double* decelPayload, int32_t decelPayload_high, double* load,
                                 int32_t load_high, int32_t* flags, int32_t flags_high);

/* Fills the caller's list with the designations of the accessories added to the total price of
 * row `row` (1-based); empty for a row without them or a row that does not exist. */
QEL_EXPORT void QelsizingAccessories(int32_t row, QelStringList* list);

/* How far the load of row `row` (1-based) may grow before its product no longer fits, in
 * percent of the present value, from the limit functions (Qellimits, Qellimits2, Qellimitsx,
 * QellimitsF, QellimitsM): mass (the heavier of the two), impact speed (drop height in cases 6,
 * 6.1, 6.2, 6.2a), strokes per hour, drive force (drive torque in cases 5, 7, 8). NaN where a
 * limit does not apply: no such input, emergency-stop or single-hit use for the strokes per
 * hour, a safety absorber in emergency-stop use, a row the last calculation did not return.
 * Like the limit functions it moves no row and changes no input. */
QEL_EXPORT void QelsizingMargins(int32_t row, double* mass, double* speed, double* cycles,
                                 double* force);

#ifdef __cplusplus
}
#endif

#endif /* QELLIB_H */
