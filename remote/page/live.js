// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The live view: the status and the points from /api/live, drawn on a canvas; the control
// buttons post to /api/control when the program allows it. Nothing is loaded from
// anywhere but the program itself.
'use strict';

const token = new URLSearchParams(location.search).get('token') || '';
const view = { generation: -1, status: null, points: [], marks: [] };
const byId = (id) => document.getElementById(id);

function headers(extra) {
  const h = Object.assign({}, extra || {});
  if (token) h['X-Kestrom-Token'] = token;
  return h;
}

function say(text, refused) {
  const p = byId('connection');
  p.textContent = text;
  p.classList.toggle('refused', !!refused);
}

function showStatus(status) {
  view.status = status;
  view.generation = status.generation;
  byId('state').textContent = status.state;
  byId('file').textContent = status.file || '(untitled)';
  byId('membrane').textContent = status.membrane ? '\u2014 ' + status.membrane : '';
  status.fields.forEach((text, i) => { byId('field' + (i + 1)).textContent = text; });
  byId('control').hidden = !status.control;
}

function showMarks() {
  const list = byId('marks');
  list.replaceChildren(...view.marks.map((m) => {
    const item = document.createElement('li');
    item.textContent = m.time.toFixed(1) + ' s: ' + m.text;
    return item;
  }));
}

function draw() {
  const canvas = byId('plot');
  const ratio = window.devicePixelRatio || 1;
  const width = Math.max(1, Math.round(canvas.clientWidth * ratio));
  const height = Math.max(1, Math.round(canvas.clientHeight * ratio));
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  const g = canvas.getContext('2d');
  g.setTransform(ratio, 0, 0, ratio, 0, 0);
  const w = canvas.clientWidth, h = canvas.clientHeight;
  g.clearRect(0, 0, w, h);
  if (!view.status) return;
  const [t0, t1] = view.status.time_axis;
  const [c0, c1] = view.status.capacitance_axis;
  const left = 56, right = 8, top = 8, bottom = 28;
  const pw = Math.max(1, w - left - right), ph = Math.max(1, h - top - bottom);
  const x = (t) => left + ((t - t0) / ((t1 - t0) || 1)) * pw;
  const y = (c) => top + ph - ((c - c0) / ((c1 - c0) || 1)) * ph;
  g.strokeStyle = '#000';
  g.lineWidth = 1;
  g.strokeRect(left + 0.5, top + 0.5, pw, ph);
  g.fillStyle = '#000';
  g.font = '12px sans-serif';
  g.textBaseline = 'top';
  g.textAlign = 'left';
  g.fillText(t0 + ' s', left, top + ph + 6);
  g.textAlign = 'right';
  g.fillText(t1 + ' s', left + pw, top + ph + 6);
  g.fillText(c1 + ' pF', left - 4, top);
  g.textBaseline = 'bottom';
  g.fillText(c0 + ' pF', left - 4, top + ph);
  g.save();
  g.beginPath();
  g.rect(left, top, pw, ph);
  g.clip();
  g.strokeStyle = '#0a0';
  g.setLineDash([4, 3]);
  for (const m of view.marks) {
    g.beginPath();
    g.moveTo(x(m.time), top);
    g.lineTo(x(m.time), top + ph);
    g.stroke();
  }
  g.setLineDash([]);
  g.strokeStyle = '#00c';
  g.beginPath();
  view.points.forEach(([t, c], i) => { if (i === 0) g.moveTo(x(t), y(c)); else g.lineTo(x(t), y(c)); });
  g.stroke();
  g.restore();
  byId('count').textContent = String(view.points.length);
}

let drawPending = false;
function redraw() {
  if (drawPending) return;
  drawPending = true;
  requestAnimationFrame(() => { drawPending = false; draw(); });
}

function take(message) {
  if (message.type === 'snapshot') {
    showStatus(message.status);
    view.points = message.points;
    view.marks = message.marks;
    showMarks();
  } else if (message.type === 'points') {
    if (message.generation !== view.generation) return;
    view.points.length = Math.min(view.points.length, message.from);
    view.points.push(...message.points);
  } else if (message.type === 'marks') {
    view.marks = message.marks;
    showMarks();
  } else if (message.type === 'status') {
    showStatus(message.status);
  }
  byId('count').textContent = String(view.points.length);
  redraw();
}

function connect() {
  const address = 'ws://' + location.host + '/api/live' + (token ? '?token=' + encodeURIComponent(token) : '');
  const socket = new WebSocket(address);
  socket.onopen = () => say('Live');
  socket.onmessage = (event) => take(JSON.parse(event.data));
  socket.onclose = () => {
    say('Disconnected: trying again...');
    setTimeout(start, 2000);
  };
}

// The status first: a wrong token is said plainly instead of a silent retry.
async function start() {
  try {
    const answer = await fetch('/api/status', { headers: headers(), cache: 'no-store' });
    if (answer.status === 401) { say('Refused: the access token is wrong or missing.', true); return; }
    if (!answer.ok) { say('Refused (' + answer.status + ').', true); return; }
    showStatus(await answer.json());
    connect();
  } catch (e) {
    say('The program does not answer: trying again...');
    setTimeout(start, 2000);
  }
}

async function command(body) {
  const answer = byId('control-answer');
  try {
    const reply = await fetch('/api/control', {
      method: 'POST',
      headers: headers({ 'Content-Type': 'application/json' }),
      body: JSON.stringify(body),
    });
    answer.textContent = reply.ok ? 'Sent: ' + body.command : 'Refused (' + reply.status + ')';
  } catch (e) {
    answer.textContent = 'Not sent';
  }
}

byId('mark').addEventListener('click', () => {
  command({ command: 'mark', text: byId('mark-text').value });
  byId('mark-text').value = '';
});
byId('pause').addEventListener('click', () => command({ command: 'pause' }));
byId('continue').addEventListener('click', () => command({ command: 'continue' }));
byId('stop').addEventListener('click', () => command({ command: 'stop' }));
window.addEventListener('resize', redraw);
start();
