"use strict";
// The station's page: the latest reading and a chart of the last hour, day or week, fetched
// from this same station. Every text from the meter or the station goes in as text, never as
// markup. Russian for a browser set to Russian, English otherwise; the station's JSON has no
// words of its own beyond the outputs' lines.

const $ = (id) => document.getElementById(id);
const lang = /^ru\b/i.test(navigator.language || "") ? "ru" : "en";

const words = {
  en: {
    title: "Kestrion station", uR_h: "µR/h", uSv_h: "µSv/h", ratio: "(100 µR/h = 1 µSv/h)", chart: "Dose rate",
    hour: "1 h", day: "24 h", week: "7 days", meter: "The meter", outputs: "Outputs",
    waiting: "Waiting for the first reading…", silent: "The station does not answer.",
    readingAt: (t, age) => "Reading at " + t + ", " + age + " ago",
    awaySince: (t) => "The meter does not answer since " + t,
    age: ["s", "min", "h", "d"], none: "No readings in this span",
    battery: "Battery", mV: "mV", card: "Memory card free", of: "of", MB: "MB", temperature: "Temperature",
    pressure: "Pressure", mmHg: "mmHg", clock: "Clock offset", s: "s",
    alarm: "Threshold alarm", rise: (t) => "Count rate risen since " + t, problem: "Meter problem: ",
    problems: { no_pulses: "no pulses", counter_went_back: "the counter went back" },
    dayFigures: (min, mean, max, dose) => "Last 24 h: min " + min + " · mean " + mean + " · max " + max +
        " µR/h · dose " + dose + " µSv",
    states: { working: "working", failing: "failing", paused: "paused", refused: "refused" },
    last: "last success ",
  },
  ru: {
    title: "Станция Kestrion", uR_h: "мкР/ч", uSv_h: "мкЗв/ч", ratio: "(100 мкР/ч = 1 мкЗв/ч)", chart: "Фон",
    hour: "1 ч", day: "24 ч", week: "7 дней", meter: "Прибор", outputs: "Выходы",
    waiting: "Ждём первого показания…", silent: "Станция не отвечает.",
    readingAt: (t, age) => "Показание в " + t + ", " + age + " назад",
    awaySince: (t) => "Прибор не отвечает с " + t,
    age: ["с", "мин", "ч", "д"], none: "Нет показаний за это время",
    battery: "Батарея", mV: "мВ", card: "Свободно на карте", of: "из", MB: "МБ", temperature: "Температура",
    pressure: "Давление", mmHg: "мм рт. ст.", clock: "Часы прибора", s: "с",
    alarm: "Фон достиг порога", rise: (t) => "Счёт вырос с " + t, problem: "Неполадка прибора: ",
    problems: { no_pulses: "нет импульсов", counter_went_back: "счётчик пошёл назад" },
    dayFigures: (min, mean, max, dose) => "За 24 ч: мин " + min + " · среднее " + mean + " · макс " + max +
        " мкР/ч · доза " + dose + " мкЗв",
    states: { working: "работает", failing: "сбой", paused: "пауза", refused: "отказ" },
    last: "последний успех ",
  },
}[lang];

document.documentElement.lang = lang;
document.title = words.title;
for (const e of document.querySelectorAll("[data-t]")) e.textContent = words[e.dataset.t];

function number(value, digits) {
  return value === null || value === undefined ? "—" : Number(value).toLocaleString(lang, {
    minimumFractionDigits: digits, maximumFractionDigits: digits, useGrouping: false });
}

// Every time on the page in one format: the time of day, with the date when not today.
const timeOfDay = new Intl.DateTimeFormat(lang, { hour: "2-digit", minute: "2-digit", second: "2-digit" });
const dated = new Intl.DateTimeFormat(lang, { day: "numeric", month: "short", hour: "2-digit", minute: "2-digit", second: "2-digit" });
function when(ms) {
  const d = new Date(ms);
  return (d.toDateString() === new Date().toDateString() ? timeOfDay : dated).format(d);
}

function age(seconds) {
  const s = Math.max(0, Math.round(seconds));
  const [sec, min, hour, day] = words.age;
  if (s < 90) return s + " " + sec;
  if (s < 90 * 60) return Math.round(s / 60) + " " + min;
  if (s < 36 * 3600) return Math.round(s / 3600) + " " + hour;
  return Math.round(s / 86400) + " " + day;
}

function row(list, name, value) {
  const dt = document.createElement("dt");
  dt.textContent = name;
  const dd = document.createElement("dd");
  dd.textContent = value;
  list.append(dt, dd);
}

let latest = null;  // the last /api/now
let answering = true;  // the station

// The reading's age, and whether it is stale: older than three intervals, the meter is away
// and its figures and flags are no longer the present.
function showAge() {
  const r = latest && latest.reading;
  if (!r || !answering) return;
  const taken = Date.parse(r.time);
  const seconds = (Date.now() - taken) / 1000;
  const stale = seconds > 3 * latest.interval_s;
  $("when").textContent = words.readingAt(when(taken), age(seconds));
  $("when").dataset.time = r.time;
  document.body.classList.toggle("stale", stale);
  $("stale").hidden = !stale;
  $("stale").textContent = stale ? words.awaySince(when(taken)) : "";
}

function showNow(now) {
  latest = now;
  const r = now.reading;
  if (r) {
    $("dose").textContent = number(r.dose_rate_uR_h, 0);
    $("sievert").textContent = number(r.dose_rate_uSv_h, 2);
    const meter = $("meter");
    meter.replaceChildren();
    row(meter, words.battery, number(r.battery_mV, 0) + " " + words.mV);
    row(meter, words.card, number(r.card_free_MB, 0) + " " + words.of + " " + number(r.card_total_MB, 0) + " " + words.MB);
    row(meter, words.temperature, number(r.temperature_c && r.temperature_c.current, 1) + " °C");
    row(meter, words.pressure, number(r.pressure && r.pressure.current, 1) + " " + words.mmHg);
    row(meter, words.clock, number(r.clock_offset_s, 0) + " " + words.s);
  }
  showAge();
  const flags = $("flags");
  flags.replaceChildren();
  const flag = (t) => { const s = document.createElement("span"); s.textContent = t; flags.append(s); };
  if (r && r.alarm) flag(words.alarm);
  if (now.rise) flag(words.rise(when(Date.parse(now.rise.began))));
  if (now.problem !== "none") flag(words.problem + (words.problems[now.problem] || now.problem.replace(/_/g, " ")));
  const d = now.day;
  $("day").textContent = d ? words.dayFigures(number(d.min_uR_h, 0), number(d.mean_uR_h, 1), number(d.max_uR_h, 0),
      number(d.dose_uSv, 3)) : "—";
  const list = $("outputs");
  list.replaceChildren();
  for (const o of now.outputs) {
    const li = document.createElement("li");
    const name = document.createElement("span");
    name.className = "name";
    name.textContent = o.name;
    const state = document.createElement("span");
    state.className = "state " + o.state;
    state.textContent = (words.states[o.state] || o.state) + (o.last_success ? ", " + words.last + when(Date.parse(o.last_success)) : "");
    const line = document.createElement("span");
    line.className = "line";
    line.textContent = o.line;
    li.append(name, state, line);
    list.append(li);
  }
}

// 3 to 5 round values covering low to high, at least 1 µR/h apart.
function valueTicks(low, high) {
  if (high - low < 2) { low -= 1; high += 1; }
  for (let scale = 1; ; scale *= 10) {
    for (const m of [1, 2, 5]) {
      const step = m * scale;
      const first = Math.floor(low / step) * step, last = Math.ceil(high / step) * step;
      if ((last - first) / step <= 4) {
        const ticks = [];
        for (let v = first; v <= last + step / 2; v += step) ticks.push(v);
        return ticks;
      }
    }
  }
}

// Round local times across the span, as many as fit: each a time of day, or a day at midnight.
function timeTicks(from, to, width) {
  const steps = [5, 10, 15, 30, 60, 120, 180, 360, 720, 1440, 2880];  // minutes
  const most = Math.max(2, Math.floor(width / 80));
  const step = steps.find((m) => (to - from) / 60 / m <= most) || steps[steps.length - 1];
  const start = new Date(from * 1000);
  const midnight = [start.getFullYear(), start.getMonth(), start.getDate()];
  const ticks = [];
  for (let k = Math.ceil((start.getHours() * 60 + start.getMinutes()) / step); ; ++k) {
    const t = new Date(...midnight, 0, k * step);  // local: a change of clocks keeps the round times
    if (t.getTime() > to * 1000) return ticks;
    if (t.getTime() >= from * 1000) ticks.push(t);
  }
}
const hourMinute = new Intl.DateTimeFormat(lang, { hour: "2-digit", minute: "2-digit" });
const dayLabel = new Intl.DateTimeFormat(lang, { weekday: "short", day: "numeric" });

function svg(name, attributes, parent) {
  const e = document.createElementNS("http://www.w3.org/2000/svg", name);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
  parent.append(e);
  return e;
}

let hours = 24;
let history = null;  // the last /api/history

function showHistory(h) {
  history = h;
  const chart = $("chart");
  chart.replaceChildren();
  chart.dataset.hours = h.hours;
  const width = chart.clientWidth || 600, height = chart.clientHeight || 220;
  chart.setAttribute("viewBox", "0 0 " + width + " " + height);
  chart.setAttribute("aria-label", words.chart + ", " + words[{ 1: "hour", 24: "day", 168: "week" }[h.hours]]);
  if (!h.points.length) {
    svg("text", { x: width / 2, y: height / 2, class: "none" }, chart).textContent = words.none;
    $("range").textContent = "";
    return;
  }
  const left = 44, right = 8, top = 8, bottom = 22;
  const values = h.points.map((p) => p[1]);
  const low = Math.min(...values), high = Math.max(...values);
  const ticks = valueTicks(low, high);
  const floor = ticks[0], ceiling = ticks[ticks.length - 1];
  const x = (s) => left + ((s - h.from) / Math.max(h.to - h.from, 1)) * (width - left - right);
  const y = (v) => height - bottom - ((v - floor) / (ceiling - floor)) * (height - top - bottom);
  for (const v of ticks) {
    svg("line", { x1: left, x2: width - right, y1: y(v), y2: y(v), class: "grid" }, chart);
    svg("text", { x: left - 6, y: y(v) + 4, class: "value" }, chart).textContent = number(v, 0);
  }
  const daily = (h.to - h.from) / 60 / Math.max(2, Math.floor((width - left - right) / 80)) > 720;
  for (const t of timeTicks(h.from, h.to, width - left - right)) {
    const at = x(t.getTime() / 1000);
    svg("line", { x1: at, x2: at, y1: height - bottom, y2: height - bottom + 4, class: "axis" }, chart);
    const midnight = t.getHours() === 0 && t.getMinutes() === 0;
    svg("text", { x: at, y: height - 5, class: "time" }, chart).textContent = (daily || midnight ? dayLabel : hourMinute).format(t);
  }
  svg("line", { x1: left, x2: width - right, y1: height - bottom, y2: height - bottom, class: "axis" }, chart);
  // A gap breaks the line; a stretch of one reading is a point.
  const starts = [0, ...h.breaks, h.points.length];
  for (let i = 0; i + 1 < starts.length; ++i) {
    const stretch = h.points.slice(starts[i], starts[i + 1]);
    if (stretch.length === 1) {
      svg("circle", { cx: x(stretch[0][0]), cy: y(stretch[0][1]), r: 2, class: "point" }, chart);
    } else {
      svg("polyline", { points: stretch.map((p) => x(p[0]).toFixed(1) + "," + y(p[1]).toFixed(1)).join(" ") }, chart);
    }
  }
  $("range").textContent = number(low, 0) + "–" + number(high, 0) + " " + words.uR_h;
}

for (const button of document.querySelectorAll(".spans button")) {
  button.addEventListener("click", () => {
    hours = Number(button.dataset.hours);
    for (const b of document.querySelectorAll(".spans button")) b.setAttribute("aria-pressed", String(b === button));
    fetchHistory();
  });
}
window.addEventListener("resize", () => history && showHistory(history));

function fetchHistory() {
  const asked = hours;
  return fetch("/api/history?hours=" + asked).then((r) => r.json()).then((h) => { if (asked === hours) showHistory(h); });
}

// Asks again twice an interval, so that a new reading shows within one; at least every 30 s
// to notice a station that stopped.
async function refresh() {
  let again = 5;
  try {
    const now = await fetch("/api/now").then((r) => r.json());
    await fetchHistory();
    answering = true;
    showNow(now);
    again = Math.min(Math.max(now.interval_s / 2, 1), 30);
  } catch (e) {
    answering = false;
    $("when").textContent = words.silent;
  }
  setTimeout(refresh, again * 1000);
}

setInterval(showAge, 1000);
refresh();
