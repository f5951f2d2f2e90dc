"use strict";
// The station's page: the latest reading and the last day's chart, fetched from this same
// station. Every text from the meter or the station goes in as text, never as markup.

const $ = (id) => document.getElementById(id);

function text(value, digits) {
  return value === null || value === undefined ? "—" : Number(value).toFixed(digits);
}

function row(list, name, value) {
  const dt = document.createElement("dt");
  dt.textContent = name;
  const dd = document.createElement("dd");
  dd.textContent = value;
  list.append(dt, dd);
}

function showNow(now) {
  const r = now.reading;
  if (r) {
    $("dose").textContent = text(r.dose_rate_uR_h, 0);
    $("sievert").textContent = text(r.dose_rate_uSv_h, 2);
    $("when").textContent = "Reading of " + r.time + (now.up ? "" : " (the meter does not answer now)");
    const meter = $("meter");
    meter.replaceChildren();
    row(meter, "Battery", text(r.battery_mV, 0) + " mV");
    row(meter, "Memory card free", text(r.card_free_MB, 0) + " of " + text(r.card_total_MB, 0) + " MB");
    row(meter, "Temperature", text(r.temperature_c && r.temperature_c.current, 1) + " °C");
    row(meter, "Pressure", text(r.pressure && r.pressure.current, 1) + " mmHg");
    row(meter, "Clock offset", text(r.clock_offset_s, 0) + " s");
  }
  const flags = $("flags");
  flags.replaceChildren();
  const flag = (t) => { const s = document.createElement("span"); s.textContent = t; flags.append(s); };
  if (r && r.alarm) flag("Threshold alarm");
  if (now.rise) flag("Count rate risen since " + now.rise.began);
  if (now.problem !== "none") flag("Meter problem: " + now.problem.replace(/_/g, " "));
  const d = now.day;
  $("day").textContent = d ? "min " + text(d.min_uR_h, 0) + " · mean " + text(d.mean_uR_h, 1) + " · max " +
      text(d.max_uR_h, 0) + " µR/h · dose " + text(d.dose_uSv, 3) + " µSv" : "—";
  const body = document.querySelector("#outputs tbody");
  body.replaceChildren();
  for (const o of now.outputs) {
    const tr = document.createElement("tr");
    for (const [value, cls] of [[o.name, ""], [o.state + (o.last_success ? ", last " + o.last_success : ""), o.state], [o.line, ""]]) {
      const td = document.createElement("td");
      td.textContent = value;
      if (cls) td.className = cls;
      tr.append(td);
    }
    body.append(tr);
  }
}

function showHistory(h) {
  const svg = $("chart");
  svg.replaceChildren();
  if (!h.points.length) return;
  const ns = "http://www.w3.org/2000/svg";
  const values = h.points.map((p) => p[1]);
  const low = Math.min(...values), high = Math.max(...values);
  // A steady rate draws mid-height rather than along the floor.
  const pad = Math.max((high - low) * 0.1, 1);
  const x = (s) => ((s - h.from) / Math.max(h.to - h.from, 1)) * 600;
  const y = (v) => 195 - ((v - low + pad) / (high - low + 2 * pad)) * 190;
  const starts = [0, ...h.breaks, h.points.length];
  for (let i = 0; i + 1 < starts.length; ++i) {
    const line = document.createElementNS(ns, "polyline");
    line.setAttribute("points", h.points.slice(starts[i], starts[i + 1]).map((p) => x(p[0]).toFixed(1) + "," + y(p[1]).toFixed(1)).join(" "));
    svg.append(line);
  }
  $("range").textContent = "from " + new Date(h.from * 1000).toLocaleTimeString() + ", " + text(low, 0) + " to " +
      text(high, 0) + " µR/h";
}

// Asks again twice an interval, so that a new reading shows within one; at least every 30 s
// to notice a station that stopped.
async function refresh() {
  let again = 5;
  try {
    const [now, history] = await Promise.all([
      fetch("/api/now").then((r) => r.json()),
      fetch("/api/history").then((r) => r.json()),
    ]);
    showNow(now);
    showHistory(history);
    again = Math.min(Math.max(now.interval_s / 2, 1), 30);
  } catch (e) {
    $("when").textContent = "The station does not answer.";
  }
  setTimeout(refresh, again * 1000);
}

refresh();
