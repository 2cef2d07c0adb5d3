// SPDX-License-Identifier: MIT
// The sizing page: it asks qelweb for the countries, the cases and their input rows, sends the
// project to calculate, and shows the answer. All rules live in the server; the page only shows.
'use strict';

const TEXT_KEYS = [
  'w_Land', 'w_Einheiten', 'w_Metrisch', 'w_Imperial', 'w_Produktgruppe', 'w_Vergleich', 'w_DruckA1',
  'w_Rechnet', 'w_KeinServer', 'c_ProjektOeffnen', 'c_ProjektSpeichern', 'c_Fall', 'c_NotStop', 'c_ja',
  'c_Nein', 'p_smok', 'c_Hub', 'c_Dicke', 'c_Umgebung', 'c_Kuehl', 'c_Schmutz', 'c_Elektrisch',
  'c_Druckraumeinbau', 'V4A Stainless Steel', 'c_cxmedientalix', 'c_trocken', 'c_geoelt', 'c_tReaktion',
  'c_Abbremszeit2', 'c_Projektdaten', 'c_Start', 'c_Ergebnisse', 'c_QelType', 'c_DruckA', 'c_DruckT',
  'c_grenzformular', 'c_Zubehoer', 'c_berechform', 'fall1stf1', 'fall1stf1j', 'c_Firma', 'c_Name',
  'c_Abteilung', 'c_Strasse', 'c_Telefon', 'c_Telefax', 'c_Email', 'c_Internet', 'c_Bezug', 'c_Projekt',
  'c_Hinweise', 'w_PLZ', 'w_Ort', 'w_Empfohlen', 'w_Gesamtpreis', 'w_ZubehoerNoetig', 'w_VerzLast',
  'w_Reserven', 'w_ReserveMasse', 'w_ReserveGeschw', 'w_ReserveHub', 'w_ReserveKraft', 'k_KurvenTitel',
  'k_KraftUeberHub', 'w_Kurvevt', 'k_VerzoegerungUeberZeit', 'w_KurveVergleich', 'w_KeineKurve', 'k_Spitzenkraft',
  'k_Spitzenverzoegerung', 'k_Anhaltezeit', 'w_Bremsweg', 'w_ListeCSV', 'c_OfferOnRequest',
];

const PROJECT_FIELDS = [
  ['company1', 'c_Firma'], ['company2', 'c_Firma'], ['name', 'c_Name'], ['department', 'c_Abteilung'],
  ['street', 'c_Strasse'], ['postcode', 'w_PLZ'], ['city', 'w_Ort'], ['phone', 'c_Telefon'],
  ['fax', 'c_Telefax'], ['email', 'c_Email'], ['internet', 'c_Internet'], ['reference', 'c_Bezug'],
];

const state = {
  country: '', units: 1, separator: '.', texts: {}, cases: null, caseGroup: 0, caseId: '', jm: 1,
  result: null, chosen: 0, projectData: null, type: '',
};

const $ = (id) => document.getElementById(id);
const t = (key, fallback) => (state.texts[key] && state.texts[key] !== '******') ? state.texts[key] : (fallback ?? key);

function el(tag, props = {}, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(props)) {
    if (k === 'class') e.className = v;
    else if (k in e && k !== 'list') e[k] = v;
    else e.setAttribute(k, v);
  }
  for (const c of children) if (c !== null && c !== undefined) e.append(c);
  return e;
}

function status(text) { $('status').textContent = text || ''; }

async function api(path, body) {
  const init = body === undefined ? {} : {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body),
  };
  let res;
  try {
    res = await fetch(path, init);
  } catch (e) {
    throw new Error(t('w_KeinServer', 'The server cannot be reached.'));
  }
  if (!res.ok) {
    let message = res.status + ' ' + res.statusText;
    try {
      const j = await res.json();
      if (j.error) message = (j.error.field ? j.error.field + ': ' : '') + j.error.message;
    } catch (e) { /* not JSON */ }
    const err = new Error(message);
    err.status = res.status;
    throw err;
  }
  return res;
}

function download(blob, name) {
  const url = URL.createObjectURL(blob);
  const a = el('a', { href: url, download: name });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// ---------------------------------------------------------------- texts and countries

function applyTexts() {
  for (const e of document.querySelectorAll('[data-key]')) e.textContent = t(e.dataset.key, e.textContent);
  document.title = t('c_berechform', 'Qel sizing');
  $('title').textContent = document.title;
  document.documentElement.lang = { Germany: 'de', France: 'fr', USA: 'en-US' }[state.country] || 'en';
  $('jm-mass').textContent = t('fall1stf1');
  $('jm-inertia').textContent = t('fall1stf1j');
  const fields = $('project-fields');
  const keep = projectDataOfForm();
  fields.textContent = '';
  PROJECT_FIELDS.forEach(([name, key], i) => {
    fields.append(el('label', {}, t(key) + (i === 1 ? ' 2' : ''), el('input', { name, maxLength: 200, autocomplete: 'off' })));
  });
  for (let i = 0; i < 6; ++i)
    fields.append(el('label', {}, t('c_Projekt') + ' ' + (i + 1), el('input', { name: 'project_line' + i, maxLength: 200 })));
  for (let i = 0; i < 10; ++i)
    fields.append(el('label', {}, t('c_Hinweise') + ' ' + (i + 1), el('input', { name: 'note_line' + i, maxLength: 200 })));
  fillProjectData(keep);
}

function fetchTexts(code) {
  return api('/api/texts?country=' + encodeURIComponent(code) + '&keys=' + TEXT_KEYS.map(encodeURIComponent).join(',')).then((r) => r.json());
}

async function loadCountries() {
  const saved = localStorage.getItem('qel.country');
  const byLanguage = { de: 'Germany', fr: 'France', 'en-US': 'USA' }[navigator.language] || 'UK';
  // The texts and cases of the likely country are asked beside the country list (in the
  // country's own units, which the server knows): one round trip less before the page can be
  // used. A guess the list does not confirm is dropped.
  const likely = saved || byLanguage;
  const early = Promise.all([fetchTexts(likely),
    api('/api/cases?country=' + encodeURIComponent(likely)).then((r) => r.json())]).catch(() => null);
  const j = await (await api('/api/countries')).json();
  const select = $('country');
  for (const c of j.countries) select.append(el('option', { value: c.code, textContent: c.name }));
  const pick = j.countries.find((c) => c.code === saved) || j.countries.find((c) => c.code === byLanguage) || j.countries[0];
  select.value = pick.code;
  state.countries = j.countries;
  await setCountry(pick.code, true, pick.code === likely ? await early : null);
}

async function setCountry(code, first, prefetched) {
  state.country = code;
  localStorage.setItem('qel.country', code);
  const c = state.countries.find((x) => x.code === code);
  $('country-flag').src = c.flag;
  $('country-flag').alt = c.name;
  if (first || !state.unitsChosen) state.units = c.units === 'imperial' ? 2 : 1;
  // Numbers typed so far take the country's decimal separator, as a project file read in
  // that country would: every "." and "," becomes it.
  state.separator = c.decimal_separator || '.';
  for (const e of decimalFields()) e.value = e.value.replace(/[.,]/g, state.separator);
  $('units').value = String(state.units);
  // Texts and cases in parallel: one round trip less before the page can be used.
  const [texts, cases] = prefetched || await Promise.all([fetchTexts(code), fetchCases()]);
  state.texts = texts.texts;
  applyTexts();
  await loadCases(cases);
  if (state.result) await calculate();
}

// ---------------------------------------------------------------- cases and inputs

function fetchCases() {
  return api('/api/cases?country=' + encodeURIComponent(state.country) + '&units=' + (state.units === 2 ? 'imperial' : 'metric')).then((r) => r.json());
}

async function loadCases(cases) {
  const inputs = inputTexts();
  state.cases = cases || await fetchCases();
  const groups = $('groups');
  groups.textContent = '';
  state.cases.groups.forEach((g, i) => {
    const b = el('button', { type: 'button', role: 'tab', textContent: g.name, id: 'group-' + i });
    b.setAttribute('aria-selected', String(i === state.caseGroup));
    b.tabIndex = i === state.caseGroup ? 0 : -1;
    b.addEventListener('click', () => { state.caseGroup = i; renderCaseButtons(); markGroups(); });
    b.addEventListener('keydown', (ev) => {
      const n = state.cases.groups.length;
      const step = ev.key === 'ArrowRight' ? 1 : ev.key === 'ArrowLeft' ? -1 : 0;
      if (!step) return;
      ev.preventDefault();
      state.caseGroup = (state.caseGroup + step + n) % n;
      renderCaseButtons(); markGroups();
      $('group-' + state.caseGroup).focus();
    });
    groups.append(b);
  });
  const select = $('group');
  const chosen = select.value;
  select.textContent = '';
  for (const g of state.cases.product_groups) select.append(el('option', { value: String(g.code), textContent: g.caption }));
  select.value = chosen || '0';
  $('temperature-label').textContent = state.cases.temperature.symbol;
  $('temperature-label').title = state.cases.temperature.label;
  $('temperature-unit').textContent = state.cases.temperature.unit;
  followTemperatureUnit(state.cases.units, state.cases.temperature.default);
  renderCaseButtons();
  if (!state.caseId) state.caseId = state.cases.groups[0].cases[0].id;
  showCase(inputs);
}

// The temperature follows the unit system as in the calculation window: the first page starts
// at the usual temperature in the country's unit, and a change of units converts the value
// shown to whole degrees (an empty or unreadable field takes the usual temperature).
function followTemperatureUnit(units, usual) {
  const field = $('temperature');
  if (state.temperatureUnits === undefined) {
    field.value = String(usual).replace('.', state.separator);
  } else if (state.temperatureUnits !== units) {
    const t = Number(field.value.trim().replace(',', '.'));
    const converted = units === 'imperial' ? t * 9 / 5 + 32 : (t - 32) * 5 / 9;
    field.value = field.value.trim() !== '' && Number.isFinite(t) ? String(Math.round(converted)) : String(usual);
  }
  state.temperatureUnits = units;
}

function markGroups() {
  document.querySelectorAll('#groups button').forEach((b, i) => {
    b.setAttribute('aria-selected', String(i === state.caseGroup));
    b.tabIndex = i === state.caseGroup ? 0 : -1;
  });
}

function findCase(id) {
  for (const g of state.cases.groups) for (const c of g.cases) if (c.id === id) return c;
  return null;
}

function renderCaseButtons() {
  const box = $('cases');
  box.textContent = '';
  for (const c of state.cases.groups[state.caseGroup].cases) {
    const b = el('button', { type: 'button', 'aria-pressed': String(c.id === state.caseId) },
      el('img', { src: c.picture, alt: '', width: 120, height: 70 }), c.caption);
    b.dataset.case = c.id;
    b.addEventListener('click', () => { state.caseId = c.id; state.result = null; showCase(); renderCaseButtons(); $('input-rows').querySelector('input')?.focus(); });
    box.append(b);
  }
}

// The fields that take decimal numbers (case inputs, stroke, reaction time).
function decimalFields() { return document.querySelectorAll('#inputs input[inputmode="decimal"]'); }

function inputTexts() {
  return Array.from({ length: 10 }, (_, i) => { const e = $('in' + i); return e ? e.value : ''; });
}

function showCase(keepInputs) {
  const c = findCase(state.caseId);
  if (!c) return;
  const group = state.cases.groups.findIndex((g) => g.cases.some((x) => x.id === c.id));
  if (group >= 0 && group !== state.caseGroup) { state.caseGroup = group; markGroups(); renderCaseButtons(); }
  $('case-caption').textContent = c.caption;
  $('case-picture').src = c.picture;
  $('case-picture').alt = c.caption;
  $('case-picture').hidden = false;
  $('jm-choice').hidden = !c.inertia_choice;
  document.querySelector('input[name="jm"][value="' + state.jm + '"]').checked = true;
  const rows = state.jm === 0 && c.rows_inertia ? c.rows_inertia : c.rows;
  const body = $('input-rows');
  const values = keepInputs || inputTexts();
  body.textContent = '';
  rows.forEach((r, i) => {
    const input = el('input', { id: 'in' + i, value: values[i] || '', maxLength: 20, inputMode: 'decimal', autocomplete: 'off' });
    const tr = el('tr', {},
      el('td', {}, el('label', { htmlFor: 'in' + i, textContent: r.description })),
      el('td', { class: 'sym', textContent: r.symbol }),
      el('td', {}, input),
      el('td', { class: 'unit', textContent: r.unit }));
    if (!r.visible) tr.hidden = true;
    if (!r.description) input.setAttribute('aria-label', r.symbol);
    body.append(tr);
  });
  showGroupOptions();
}

function showGroupOptions() {
  const code = Number($('group').value);
  const clamping = code >= 5 && code <= 8;
  const talix = code === 3 || code === 20;
  for (const e of document.querySelectorAll('#environment .absorber')) e.hidden = clamping || talix;
  for (const e of document.querySelectorAll('#environment .talix')) e.hidden = !talix;
  for (const e of document.querySelectorAll('#environment .clamping')) e.hidden = !clamping && !e.classList.contains('absorber');
  if (clamping) for (const e of document.querySelectorAll('#environment .clamping')) e.hidden = false;
  $('single-hit-choice').hidden = code !== 0;
  $('stroke-label').textContent = t(code === 20 ? 'c_Dicke' : 'c_Hub');
}

// ---------------------------------------------------------------- the project

function projectDataOfForm() {
  const f = $('project-fields');
  if (!f || !f.querySelector('input')) return state.projectData;
  const d = { project_lines: [], note_lines: [] };
  for (const [name] of PROJECT_FIELDS) d[name] = f.querySelector('[name="' + name + '"]').value;
  for (let i = 0; i < 6; ++i) d.project_lines.push(f.querySelector('[name="project_line' + i + '"]').value);
  for (let i = 0; i < 10; ++i) d.note_lines.push(f.querySelector('[name="note_line' + i + '"]').value);
  return d;
}

function fillProjectData(d) {
  if (!d) return;
  const f = $('project-fields');
  for (const [name] of PROJECT_FIELDS) f.querySelector('[name="' + name + '"]').value = d[name] || '';
  (d.project_lines || []).forEach((v, i) => { const e = f.querySelector('[name="project_line' + i + '"]'); if (e) e.value = v; });
  (d.note_lines || []).forEach((v, i) => { const e = f.querySelector('[name="note_line' + i + '"]'); if (e) e.value = v; });
}

function project() {
  const env = {};
  for (const e of document.querySelectorAll('#environment input[type="checkbox"]')) env[e.name] = e.checked && !e.closest('label').hidden;
  const entry = state.result && state.result.rows[state.chosen];
  return {
    case: state.caseId,
    data_unit: state.units,
    inputs: inputTexts(),
    jm: state.jm,
    temperature: $('temperature').value,
    group: Number($('group').value),
    emergency_stop: document.querySelector('input[name="stop"]:checked').value,
    stroke: $('stroke').value.trim() || 'Auto',
    type: entry ? entry.entry.slice(0, 20) : state.type,
    reaction_time: $('reaction').value,
    operating_mode: Number(document.querySelector('input[name="mode"]:checked').value),
    environment: env,
    project_data: projectDataOfForm() || undefined,
  };
}

function takeProject(p) {
  state.caseId = p.case;
  state.jm = p.jm;
  state.type = p.type;
  if (p.data_unit !== state.units) { state.units = p.data_unit; state.unitsChosen = true; $('units').value = String(p.data_unit); }
  $('group').value = String(p.group);
  document.querySelector('input[name="stop"][value="' + p.emergency_stop + '"]').checked = true;
  $('stroke').value = p.stroke;
  $('temperature').value = p.temperature;
  state.temperatureUnits = p.data_unit === 2 ? 'imperial' : 'metric'; // stored in the project's unit
  $('reaction').value = p.reaction_time;
  document.querySelector('input[name="mode"][value="' + p.operating_mode + '"]').checked = true;
  for (const e of document.querySelectorAll('#environment input[type="checkbox"]')) e.checked = !!p.environment[e.name];
  fillProjectData(p.project_data);
  return p.inputs;
}

// ---------------------------------------------------------------- calculation and results

async function calculate() {
  status(t('w_Rechnet', 'Calculating ...'));
  const keepType = state.result ? null : state.type;
  try {
    const res = await api('/api/project/calculate', { country: state.country, project: project() });
    state.result = await res.json();
    state.chosen = state.result.chosen || 0;
    if (keepType) {
      const i = state.result.rows.findIndex((r) => r.entry === keepType);
      if (i >= 0) state.chosen = i;
    }
    status('');
    showResult();
  } catch (e) {
    status(e.message);
    state.result = null;
    $('result-section').hidden = true;
  }
}

function showResult() {
  const r = state.result;
  $('result-section').hidden = false;
  $('reason').hidden = !r.reason;
  $('reason').textContent = r.reason || '';
  const sentence = r.guidance && r.guidance.text;
  $('guidance').hidden = !sentence;
  $('guidance').textContent = sentence || '';
  $('list-caption').textContent = r.list_caption;
  $('results-heading').textContent = r.results_heading;
  const list = $('result-list');
  list.textContent = '';
  r.rows.forEach((row, i) => {
    const o = el('div', { role: 'option', id: 'entry-' + i, textContent: row.entry,
      class: (row.grey ? 'grey ' : '') + (row.framed ? 'framed ' : '') + (row.recommended ? 'recommended' : '') });
    if (row.recommended) o.title = t('w_Empfohlen', 'Recommended');
    o.setAttribute('aria-selected', String(i === state.chosen));
    o.addEventListener('click', () => choose(i));
    list.append(o);
  });
  list.setAttribute('aria-activedescendant', 'entry-' + state.chosen);
  fillCompareChoices();
  showChosen();
  showComparison();
}

function choose(i) {
  state.chosen = i;
  document.querySelectorAll('#result-list [role="option"]').forEach((o, k) => o.setAttribute('aria-selected', String(k === i)));
  $('result-list').setAttribute('aria-activedescendant', 'entry-' + i);
  $('entry-' + i).scrollIntoView({ block: 'nearest' });
  showChosen();
}

function showChosen() {
  const r = state.result;
  const row = r.rows[state.chosen];
  if (!row) return;
  const pic = $('product-picture');
  pic.hidden = !row.picture;
  if (row.picture) { pic.src = row.picture; pic.alt = row.entry; }
  $('highlight').textContent = row.highlight || '';
  $('eye-catcher').textContent = row.eye_catcher || '';
  $('warning').hidden = !row.utilisation_warning;
  $('warning').textContent = row.utilisation_warning || '';
  const panel = $('panel');
  panel.textContent = '';
  if (row.mmax) panel.append(el('tr', {}, el('td', { colSpan: 4, textContent: row.mmax })));
  r.panel.forEach((p, i) => {
    let visible = p.visible;
    if (i === 11 && row.angle_row_visible !== undefined) visible = row.angle_row_visible;
    if (!visible) return;
    panel.append(el('tr', {}, el('td', { textContent: p.description }), el('td', { textContent: p.symbol }),
      el('td', { class: 'value', textContent: row.values[i] ?? '' }), el('td', { textContent: p.unit })));
  });
  if (row.notes) panel.append(el('tr', {}, el('td', { colSpan: 4, textContent: row.notes })));

  const limits = $('limits');
  limits.textContent = '';
  // Each limit as the limits window shows it: the limits stand out, the user's own value
  // between them.
  for (const kind of ['mass', 'speed', 'cycles', 'drive'])
    for (const [k, line] of ((row.limits || {})[kind] || []).entries())
      limits.append(el('tr', { class: (line.kind === 'value' ? 'own' : 'limit') + (k === 0 ? ' first' : '') }, el('td', { textContent: line.description }),
        el('td', { textContent: line.symbol }), el('td', { class: 'value', textContent: line.value }), el('td', { textContent: line.unit })));

  const head = $('accessory-head');
  const body = $('accessories');
  head.textContent = '';
  body.textContent = '';
  if (row.accessory_headers) head.append(el('tr', {}, el('th', {}), ...row.accessory_headers.map((h) => el('th', { textContent: h }))));
  for (const a of row.accessories || [])
    body.append(el('tr', {}, el('td', {}, a.picture ? el('img', { src: a.picture, alt: '', loading: 'lazy' }) : ''),
      el('td', { textContent: a.article }), el('td', { textContent: a.description }), el('td', { textContent: a.note }),
      el('td', { textContent: a.choice })));
  for (const b of document.querySelectorAll('.report-buttons button')) b.disabled = !!r.special_type;
  showSizing(row);
  drawCurves();
}

// ---------------------------------------------------------------- sizing guidance

// Every figure of the page comes written from the server in the country's number format and
// the project's units; only the tick labels of the curves are made here, as the window's plots
// make them: fixed decimals, no group separator, the country's decimal separator.
function tickText(v, digits) {
  if (Math.abs(v) < 1e-9) v = 0;
  return v.toFixed(digits).replace('.', state.separator);
}

function priceText(row) {
  return (row.sizing_shown && row.sizing_shown.total_price) || '';
}

// The guidance of the chosen row: total price, the accessories it needs, the payload's
// deceleration and the margin to every limit (a margin below 10 % is marked).
function showSizing(row) {
  const body = $('sizing');
  body.textContent = '';
  const shown = row.sizing_shown;
  if (!shown) return;
  const line = (label, value, cls) => body.append(el('tr', {}, el('th', { textContent: label }),
    el('td', { class: 'value' + (cls ? ' ' + cls : ''), textContent: value })));
  if (row.recommended) line(t('w_Empfohlen', 'Recommended'), '\u2605');
  line(t('w_Gesamtpreis', 'Total price'), shown.total_price);
  if (row.required_accessories && row.required_accessories.length)
    line(t('w_ZubehoerNoetig', 'Required accessories'), row.required_accessories.join(', '));
  if (shown.decel_payload) line(t('w_VerzLast', 'Deceleration of the payload'), shown.decel_payload);
  const m = row.margins || {};
  const names = { mass: 'w_ReserveMasse', speed: 'w_ReserveGeschw', cycles: 'w_ReserveHub', force: 'w_ReserveKraft' };
  for (const [k, key] of Object.entries(names))
    if (shown.margins[k])
      line(t('w_Reserven', 'Margin to the limit') + ': ' + t(key, k), shown.margins[k], m[k] < 10 ? 'low' : '');
}

// ---------------------------------------------------------------- stop curves

const CURVE_COLOURS = ['#19467d', '#c2410c', '#2f7d32'];
// The axes of each plot by the keys of a row's "curves"; titles, units and factors are the
// server's "stop_axes" in the project's units.
const CURVES = { Fs: { x: 's', y: 'F' }, vt: { x: 't', y: 'v' }, at: { x: 't', y: 'a' } };

function fillCompareChoices() {
  const rows = state.result.rows;
  for (const id of ['compare-1', 'compare-2']) {
    const select = $(id);
    const keep = select.value;
    select.textContent = '';
    select.append(el('option', { value: '', textContent: '\u2014' }));
    rows.forEach((row, i) => { if (row.curves) select.append(el('option', { value: String(i), textContent: row.entry })); });
    select.value = rows[Number(keep)] && rows[Number(keep)].curves && keep !== '' ? keep : '';
  }
}

// The chosen row and up to two rows to compare, each once.
function curveRows() {
  const rows = state.result.rows;
  const picked = [state.chosen];
  for (const id of ['compare-1', 'compare-2']) {
    const v = $(id).value;
    if (v !== '' && !picked.includes(Number(v))) picked.push(Number(v));
  }
  return picked.filter((i) => rows[i] && rows[i].curves);
}

function niceStep(range, ticks) {
  const raw = range / ticks;
  const p = Math.pow(10, Math.floor(Math.log10(raw)));
  for (const m of [1, 2, 2.5, 5, 10]) if (raw <= m * p) return m * p;
  return 10 * p;
}

function drawCurves() {
  const canvas = $('curves');
  const g = canvas.getContext('2d');
  const W = canvas.width, H = canvas.height;
  g.clearRect(0, 0, W, H);
  const rows = state.result.rows;
  const picked = curveRows();
  const chosenHas = rows[state.chosen] && rows[state.chosen].curves;
  $('no-curves').hidden = !!chosenHas;
  showStopFigures(picked);
  if (!picked.length) { canvas.hidden = true; return; }
  canvas.hidden = false;
  const kind = CURVES[document.querySelector('input[name="curve"]:checked').value];
  const ax = state.result.stop_axes[kind.x], ay = state.result.stop_axes[kind.y];
  const series = picked.map((i) => {
    const c = rows[i].curves;
    return c[kind.x].map((x, k) => [x * ax.factor, c[kind.y][k] * ay.factor]);
  });
  let xmax = 0, ymin = 0, ymax = 0;
  for (const s of series) for (const [x, y] of s) { xmax = Math.max(xmax, x); ymin = Math.min(ymin, y); ymax = Math.max(ymax, y); }
  if (xmax <= 0) xmax = 1;
  if (ymax <= ymin) ymax = ymin + 1;
  const L = 70, R = 16, T = 16, B = 44;
  const xs = (x) => L + (x / xmax) * (W - L - R);
  const ys = (y) => H - B - ((y - ymin) / (ymax - ymin)) * (H - T - B);
  g.font = '12px system-ui, "DejaVu Sans", sans-serif';
  g.strokeStyle = '#d4d8de';
  g.fillStyle = '#333';
  g.lineWidth = 1;
  // As many decimals as the step has (0.25 needs two).
  const decimals = (step) => { let d = 0; while (d < 6 && Math.abs(step * 10 ** d - Math.round(step * 10 ** d)) > 1e-6 * 10 ** d) ++d; return d; };
  const fmt = (v, step) => tickText(v, decimals(step));
  const xstep = niceStep(xmax, 8);
  g.textAlign = 'center';
  g.textBaseline = 'top';
  for (let x = 0; x <= xmax * 1.0001; x += xstep) {
    g.beginPath(); g.moveTo(xs(x), T); g.lineTo(xs(x), H - B); g.stroke();
    g.fillText(fmt(x, xstep), xs(x), H - B + 4);
  }
  const ystep = niceStep(ymax - ymin, 6);
  g.textAlign = 'right';
  g.textBaseline = 'middle';
  for (let y = Math.ceil(ymin / ystep) * ystep; y <= ymax * 1.0001; y += ystep) {
    g.beginPath(); g.moveTo(L, ys(y)); g.lineTo(W - R, ys(y)); g.stroke();
    g.fillText(fmt(y, ystep), L - 6, ys(y));
  }
  g.strokeStyle = '#333';
  g.strokeRect(L, T, W - L - R, H - T - B);
  g.textAlign = 'center';
  g.textBaseline = 'bottom';
  g.fillText(ax.title + ' [' + ax.unit + ']', L + (W - L - R) / 2, H - 4);
  g.save();
  g.translate(14, T + (H - T - B) / 2);
  g.rotate(-Math.PI / 2);
  g.textBaseline = 'middle';
  g.fillText(ay.title + ' [' + ay.unit + ']', 0, 0);
  g.restore();
  series.forEach((s, n) => {
    g.strokeStyle = CURVE_COLOURS[n];
    g.lineWidth = n === 0 ? 2.5 : 2;
    g.beginPath();
    s.forEach(([x, y], k) => (k ? g.lineTo(xs(x), ys(y)) : g.moveTo(xs(x), ys(y))));
    g.stroke();
  });
  canvas.setAttribute('aria-label', t('k_KurvenTitel', 'Stop curves') + ': ' + picked.map((i) => rows[i].entry).join(', ') +
    ' (' + ay.title + ' [' + ay.unit + '] / ' + ax.title + ' [' + ax.unit + '])');
}

// The stop figures of the plotted rows, with the colour of their curve.
function showStopFigures(picked) {
  const rows = state.result.rows;
  const axes = state.result.stop_axes;
  const head = $('stop-head');
  const body = $('stops');
  head.textContent = '';
  body.textContent = '';
  if (!picked.length) return;
  head.append(el('tr', {}, el('th', { textContent: state.result.list_caption }),
    el('th', { textContent: t('k_Spitzenkraft', 'Peak force') + ' [' + axes.F.unit + ']' }),
    el('th', { textContent: t('k_Spitzenverzoegerung', 'Peak deceleration') + ' [' + axes.a.unit + ']' }),
    el('th', { textContent: t('k_Anhaltezeit', 'Stopping time') + ' [' + axes.t.unit + ']' }),
    el('th', { textContent: t('w_Bremsweg', 'Stopping distance') + ' [' + axes.s.unit + ']' }),
    el('th', { textContent: t('w_Gesamtpreis', 'Total price') })));
  picked.forEach((i, n) => {
    const row = rows[i];
    const f = row.stop_shown || {};
    const num = (text) => el('td', { class: 'num', textContent: text || '' });
    body.append(el('tr', {},
      el('th', {}, el('span', { class: 'swatch', style: 'background:' + CURVE_COLOURS[n] }), row.entry),
      num(f.peak_force), num(f.peak_deceleration), num(f.stop_time), num(f.stop_distance), num(priceText(row))));
  });
}

async function exportCsv() {
  try {
    const res = await api('/api/project/csv', { country: state.country, project: project() });
    download(await res.blob(), (findCase(state.caseId)?.caption || 'results').replace(/[\\/:*?"<>|]/g, '_') + '.csv');
  } catch (e) { status(e.message); }
}

function showComparison() {
  const r = state.result;
  const head = $('compare-head');
  const body = $('compare');
  head.textContent = '';
  body.textContent = '';
  const shown = r.panel.map((p, i) => i).filter((i) => r.panel[i].visible && i !== 11);
  head.append(el('tr', {}, el('th', { textContent: r.list_caption }),
    ...shown.map((i) => el('th', { textContent: r.panel[i].symbol + (r.panel[i].unit ? ' [' + r.panel[i].unit + ']' : '') , title: r.panel[i].description })),
    el('th', { textContent: t('w_Gesamtpreis', 'Total price') })));
  r.rows.forEach((row, k) => {
    const tr = el('tr', {}, el('th', { textContent: row.entry + (row.recommended ? ' \u2605' : '') }),
      ...shown.map((i) => el('td', { class: 'num', textContent: row.values[i] ?? '' })),
      el('td', { class: 'num', textContent: priceText(row) }));
    tr.addEventListener('click', () => choose(k));
    body.append(tr);
  });
}

// ---------------------------------------------------------------- files

async function saveProject() {
  try {
    const res = await api('/api/project/file', { country: state.country, project: project() });
    download(await res.blob(), (findCase(state.caseId)?.caption || 'project').replace(/[\\/:*?"<>|]/g, '_') + '.txt');
  } catch (e) { status(e.message); }
}

async function openProject(file) {
  try {
    const text = await file.text();
    const res = await api('/api/project/read', { country: state.country, file: text });
    const j = await res.json();
    state.result = null;
    const inputs = takeProject(j.project);
    await loadCases();
    showCase(inputs);
    await calculate();
  } catch (e) { status(e.message); }
}

async function report(kind) {
  status(t('w_Rechnet', 'Calculating ...'));
  try {
    const res = await api('/api/report', { country: state.country, project: project(), kind, row: state.chosen + 1 });
    const disposition = res.headers.get('Content-Disposition') || '';
    const m = /filename\*=UTF-8''([^;]+)/.exec(disposition) || /filename="([^"]+)"/.exec(disposition);
    download(await res.blob(), m ? decodeURIComponent(m[1]) : 'report-' + kind + '.pdf');
    status('');
  } catch (e) { status(e.message); }
}

// ---------------------------------------------------------------- start

function wire() {
  $('country').addEventListener('change', (e) => setCountry(e.target.value).catch((x) => status(x.message)));
  $('units').addEventListener('change', async (e) => {
    state.units = Number(e.target.value);
    state.unitsChosen = true;
    await loadCases().catch((x) => status(x.message));
    if (state.result) calculate();
  });
  for (const r of document.querySelectorAll('input[name="jm"]'))
    r.addEventListener('change', () => { state.jm = Number(r.value); showCase(); });
  $('group').addEventListener('change', () => { showGroupOptions(); if (state.result) calculate(); });
  $('inputs').addEventListener('submit', (e) => { e.preventDefault(); calculate(); });
  // Either decimal key types the country's separator, as in the calculation window.
  $('inputs').addEventListener('beforeinput', (e) => {
    const f = e.target;
    if (f.inputMode !== 'decimal' || e.inputType !== 'insertText' || (e.data !== '.' && e.data !== ',') || e.data === state.separator) return;
    e.preventDefault();
    f.setRangeText(state.separator, f.selectionStart, f.selectionEnd, 'end');
  });
  $('input-rows').addEventListener('keydown', (e) => { if (e.key === 'Enter') { e.preventDefault(); calculate(); } });
  $('result-list').addEventListener('keydown', (e) => {
    const n = state.result ? state.result.rows.length : 0;
    if (!n) return;
    let i = state.chosen;
    if (e.key === 'ArrowDown') i = Math.min(n - 1, i + 1);
    else if (e.key === 'ArrowUp') i = Math.max(0, i - 1);
    else if (e.key === 'Home') i = 0;
    else if (e.key === 'End') i = n - 1;
    else return;
    e.preventDefault();
    choose(i);
  });
  for (const b of document.querySelectorAll('.report-buttons button')) b.addEventListener('click', () => report(b.dataset.kind));
  $('export-csv').addEventListener('click', exportCsv);
  for (const r of document.querySelectorAll('input[name="curve"]')) r.addEventListener('change', () => state.result && drawCurves());
  for (const id of ['compare-1', 'compare-2']) $(id).addEventListener('change', () => state.result && drawCurves());
  $('save-project').addEventListener('click', saveProject);
  $('open-project').addEventListener('click', () => $('project-file').click());
  $('project-file').addEventListener('change', (e) => { if (e.target.files[0]) openProject(e.target.files[0]); e.target.value = ''; });
}

wire();
// "qel-usable": countries, texts, cases and the input rows are there (the cold-load measurement
// reads it from the page's performance timeline).
loadCountries().then(() => performance.mark('qel-usable')).catch((e) => status(e.message));
