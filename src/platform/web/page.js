// The page's side: a contest file chosen or dropped is scored in a worker
// by the program's own code (score_page.cc, worker.js), which reads the file
// in slices; the page shows the run's standard error and output as the
// console shows them, the results table, and for a contest with mistakes
// the lines marked and the hints' edits as buttons. Nothing is sent
// anywhere.
(function () {
  'use strict';
  const element = (id) => document.getElementById(id);
  const chooser = element('contest');
  const drop = element('drop');
  const note = element('note');
  const working = element('working');
  const meter = element('meter');
  const cancel = element('cancel');
  const report = element('report');
  const told = element('told');
  const save = element('save');
  const saveToFile = element('save-to-file');
  const windowsLineEnds = element('windows');
  const mend = element('mend');
  const mistakes = element('mistakes');
  const mendNote = element('mend-note');
  const editing = element('editing');
  const editor = element('editor');
  const mended = element('mended');
  const table = element('table');
  const rows = element('rows');
  const caption = element('caption');
  const tableNote = element('table-note');
  const order = element('order');
  const search = element('search');
  const where = element('where');
  const previous = element('previous');
  const next = element('next');
  const kPageRows = 100;
  // The contest shown in the page whole, to mark and mend, up to this size.
  const kMendable = 16 << 20;
  const kCopiedRows = 100000;
  const scorerSource = element('scorer').textContent;

  // The contest: its name, a Blob of its bytes, the bytes themselves where
  // it is small enough to mend, and whether the page has mended it.
  let contest = null;
  let worker = null;  // the current contest's, which holds its table
  let spare = null;   // started ahead, for the next
  let run = 0;        // which run the worker's messages are for
  let results = null;  // object URLs made, to revoke
  let mendedUrl = null;
  let shown = { first: 0, total: 0, shown: 0, byPlace: true, query: '' };
  let asked = 0;
  let shows = 0;  // the tables shown
  let waitingFor = null;  // resolves the worker's answer about rows

  function say(text) {
    note.textContent = text;
  }

  function sizeOf(bytes) {
    return bytes < 1e6 ? Math.ceil(bytes / 1e3) + ' kB' : (bytes / 1e6).toFixed(1) + ' MB';
  }

  // The bytes of a string from score_page.cc's JSON (one character a byte).
  function bytesOf(text) {
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }
  const utf8 = new TextDecoder('utf-8');
  function shownText(text) {
    return utf8.decode(bytesOf(text));
  }

  function makeWorker() {
    const made = new Worker(URL.createObjectURL(new Blob([scorerSource], { type: 'text/javascript' })));
    made.ready = new Promise((resolve, reject) => {
      made.onmessage = (event) => event.data.type === 'ready' && resolve();
      made.onerror = (event) => reject(new Error(event.message || 'the scorer could not start'));
    });
    return made;
  }

  function endWorker() {
    if (worker) worker.terminate();
    worker = null;
    if (waitingFor) waitingFor.reject(new Error('cancelled'));
    waitingFor = null;
  }

  // Everything an earlier contest left: report, links, table, mending.
  function clearShown() {
    report.hidden = true;
    told.textContent = '';
    save.hidden = true;
    save.removeAttribute('href');
    saveToFile.hidden = true;
    if (results) URL.revokeObjectURL(results);
    results = null;
    table.hidden = true;
    delete table.dataset.first;
    rows.textContent = '';
    tableNote.textContent = '';
    mend.hidden = true;
    mistakes.textContent = '';
    mendNote.textContent = '';
  }

  function showWorking(on) {
    working.hidden = !on;
    meter.value = 0;
  }

  function failed(text) {
    endWorker();
    clearShown();
    showWorking(false);
    say(text);
  }

  // Scores the contest held; `why` tells the note what is being done.
  async function score() {
    endWorker();
    clearShown();
    const thisRun = ++run;
    const name = contest.name;
    say('Scoring ' + name + ' (' + sizeOf(contest.blob.size) + ')…');
    showWorking(true);
    try {
      worker = spare || makeWorker();
      spare = null;
      await worker.ready;
    } catch (error) {
      failed('Not scored: ' + name + ': the scorer could not start (' + error.message + ').');
      return;
    }
    if (thisRun !== run) return;
    const mine = worker;
    mine.onerror = (event) => {
      event.preventDefault();
      if (mine === worker) failed(trouble(name, event.message));
    };
    mine.onmessage = (event) => mine === worker && heard(event.data, name);
    mine.postMessage({ type: 'score', file: contest.blob, name: name,
                       windowsLineEnds: windowsLineEnds.checked });
  }

  function trouble(name, what) {
    const memory = /memory|enlarge|alloc|OOM/i.test(String(what));
    return 'Not scored: ' + name + ': the browser ' +
           (memory ? 'ran out of memory' : 'stopped the scorer') + ' (' + what + '). ' +
           'The console program contest-scorer scores a contest of any size.';
  }

  function heard(message, name) {
    if (message.type === 'progress') {
      meter.value = message.percent;
      const doing = ['Reading and scoring ', 'Preparing the table of ', 'Searching ', '',
                     'Scoring again, to save results.dat, '][message.stage];
      // The table's progress beside it, the note saying the results are ready.
      const said = doing + name + ': ' + message.percent + '%';
      if (message.stage === 0 || message.stage === 4) say(said);
      else tableNote.textContent = said;
    } else if (message.type === 'scored') {
      scored(message, name);
    } else if (message.type === 'table') {
      showWorking(false);
      if (message.total < 0) {
        tableNote.textContent = 'The table cannot be shown: the file could not be read again.';
        return;
      }
      shown = { first: 0, total: message.total, shown: message.total,
                byPlace: order.value === 'place', query: '' };
      search.value = '';
      tableNote.textContent = '';
      showRows();
    } else if (message.type === 'rows') {
      if (waitingFor && message.asked === waitingFor.asked) waitingFor.resolve(JSON.parse(message.rows));
      waitingFor = null;
    } else if (message.type === 'written') {
      saveToFile.disabled = false;
      if (message.error) {
        say('results.dat was not saved: ' + message.error + '.');
      } else {
        saveToFile.hidden = true;
        say('Saved results.dat (' + sizeOf(message.size) + ').');
        told.textContent += message.out;
      }
    } else if (message.type === 'failed') {
      failed(trouble(name, message.message));
    }
  }

  function scored(message, name) {
    report.hidden = false;
    told.className = message.status === 0 ? 'good' : 'broken';
    let text = message.err;
    if (message.results) {
      results = URL.createObjectURL(message.results);
      save.href = results;
      save.hidden = false;
      text += message.out;  // once the results can be saved
    }
    told.textContent = text;
    let note = (message.status === 0 ? 'Scored ' : 'Not scored: ') + name + ', in ' +
               Math.round(message.took) + ' ms, in this browser.';
    if (message.unkept) {
      // Where the browser can write a file the organiser chooses, the
      // results are scored again into it, never whole in the browser.
      const canWrite = typeof window.showSaveFilePicker === 'function';
      saveToFile.hidden = !canWrite;
      note = note.slice(0, -1) + ', but results.dat (' + sizeOf(message.unkept) + ') is more ' +
             'than this browser keeps to save as a download: ' +
             (canWrite ? 'save it to a file below (it is scored again as it is written), or '
                       : 'the table below shows the results, and ') +
             'the console program contest-scorer writes results.dat of any size.';
    }
    say(note);
    if (message.status !== 0) showWorking(false);
    showMending(JSON.parse(message.diagnostics), message.status === 0);
    told.focus();
    // The next contest's worker, made once this one shows (making one takes a few ms).
    setTimeout(() => spare || (spare = makeWorker()));
  }

  // The rows asked of the worker, once it answers.
  function askRows(extra) {
    return new Promise((resolve, reject) => {
      const question = Object.assign({ type: 'rows', asked: ++asked, byPlace: shown.byPlace,
                                       first: shown.first, count: kPageRows }, extra);
      waitingFor = { asked: question.asked, resolve: resolve, reject: reject };
      worker.postMessage(question);
    });
  }

  function cell(tag, text, className) {
    const made = document.createElement(tag);
    if (className) made.className = className;
    if (text !== undefined) made.textContent = text;
    return made;
  }

  function scoreCell(row, i) {
    const made = cell('td');
    made.appendChild(cell('span', shownText(row.scores[i]), 'value'));
    if (row.zero[i]) made.appendChild(cell('span', 'counts as 0', 'why'));
    if (i === row.lowest || i === row.highest) {
      made.classList.add('dropped');
      made.appendChild(cell('span', i === row.lowest ? ' (dropped, the lowest)' : ' (dropped, the highest)',
                            'visually-hidden'));
    }
    return made;
  }

  async function showRows(extra) {
    let answer;
    try {
      answer = await askRows(extra);
    } catch (error) {
      return;
    }
    shown.shown = answer.shown;
    if (extra && extra.query !== undefined) tableNote.textContent = '';
    rows.textContent = '';
    for (const row of answer.rows) {
      const line = document.createElement('tr');
      line.appendChild(cell('td', String(row.place), 'place'));
      line.appendChild(cell('th', shownText(row.name), 'name')).setAttribute('scope', 'row');
      for (let i = 0; i < row.scores.length; ++i) line.appendChild(scoreCell(row, i));
      line.appendChild(cell('td', shownText(row.final), 'final'));
      rows.appendChild(line);
    }
    const many = answer.total === 1 ? '1 contestant' : answer.total + ' contestants';
    caption.textContent = 'Results of ' + contest.name + ': ' + many + ', ' +
                          (shown.byPlace ? 'by place' : 'in the file\'s order') +
                          (shown.query ? ', names holding “' + shown.query + '”' : '') +
                          '. The lowest and the highest score of each are dropped (struck through).';
    const last = shown.first + answer.rows.length;
    where.textContent = answer.shown === 0 ? 'No contestant matches.'
                      : 'Rows ' + (shown.first + 1) + ' to ' + last + ' of ' + answer.shown;
    previous.disabled = shown.first === 0;
    next.disabled = last >= answer.shown;
    element('table').querySelector('.pager').hidden = answer.shown <= kPageRows;
    table.hidden = false;
    // For whoever waits for the rows (the page's tests): which are shown.
    table.dataset.first = String(shown.first);
    table.dataset.shows = String(++shows);
  }

  async function tableText() {
    const lines = [['Place', 'Name', 'Score 1', 'Score 2', 'Score 3', 'Score 4', 'Score 5', 'Final']];
    const keep = shown.first;
    const total = Math.min(shown.shown, kCopiedRows);
    const kAtOnce = 1000;
    for (let first = 0; first < total; first += kAtOnce) {
      shown.first = first;
      tableNote.textContent = 'Copying: ' + Math.floor((100 * first) / total) + '%';
      const answer = await askRows({ count: Math.min(kAtOnce, total - first) });
      for (const row of answer.rows) {
        lines.push([String(row.place), shownText(row.name)].concat(row.scores.map(shownText),
                                                                    [shownText(row.final)]));
      }
    }
    shown.first = keep;
    return lines.map((line) => line.join('\t')).join('\n') + '\n';
  }

  async function copyTable() {
    const text = await tableText();
    try {
      await navigator.clipboard.writeText(text);
    } catch (error) {
      const area = document.createElement('textarea');
      area.value = text;
      document.body.appendChild(area);
      area.select();
      document.execCommand('copy');
      area.remove();
    }
    tableNote.textContent = 'Copied ' + (text.split('\n').length - 2) + ' rows, tab-separated: ' +
                            'paste them into a spreadsheet.' +
                            (shown.shown > kCopiedRows ? ' (The first ' + kCopiedRows + ' only.)' : '');
  }

  // ---- Mending: the contest's lines, the edits as buttons, an editor.

  // The bytes split in lines as the run counts them (a line ends at LF, CR
  // LF or a CR alone): each line's start, the end of its text, and the end
  // of its line end.
  function linesOf(bytes) {
    const lines = [];
    let start = 0;
    for (let i = 0; i < bytes.length; ++i) {
      if (bytes[i] === 10 || bytes[i] === 13) {
        const next = bytes[i] === 13 && bytes[i + 1] === 10 ? i + 2 : i + 1;
        lines.push({ start: start, end: i, next: next });
        start = next;
        i = next - 1;
      }
    }
    if (start < bytes.length) lines.push({ start: start, end: bytes.length, next: bytes.length });
    return lines;
  }

  // The contest's own line end, that of its first line.
  function lineEndOf(bytes) {
    const first = linesOf(bytes)[0];
    if (!first || first.end === first.next) return '\n';
    return String.fromCharCode.apply(null, bytes.subarray(first.end, first.next));
  }

  function join(parts) {
    const size = parts.reduce((sum, part) => sum + part.length, 0);
    const joined = new Uint8Array(size);
    let at = 0;
    for (const part of parts) {
      joined.set(part, at);
      at += part.length;
    }
    return joined;
  }

  const ascii = (text) => bytesOf(text);

  // The contest's bytes with `edit` made, or null where it cannot be.
  function edited(bytes, edit) {
    const lines = linesOf(bytes);
    const text = bytesOf(edit.text);
    const at = lines[edit.line - 1];
    switch (edit.kind) {
      case 'write-line':
        if (!at) return null;
        return join([bytes.subarray(0, at.start), text, bytes.subarray(at.end)]);
      case 'insert-line': {
        const end = ascii(lineEndOf(bytes));
        if (at) return join([bytes.subarray(0, at.start), text, end, bytes.subarray(at.start)]);
        const last = lines[lines.length - 1];
        const open = last && last.end === last.next;  // the last line has no line end
        return join([bytes, open ? end : new Uint8Array(0), text, end]);
      }
      case 'delete-line':
        if (!at) return null;
        return join([bytes.subarray(0, at.start), bytes.subarray(at.next)]);
      case 'write-count': {
        let start = bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf ? 3 : 0;
        while (start < bytes.length && /\s/.test(String.fromCharCode(bytes[start]))) ++start;
        let end = start;
        while (end < bytes.length && !/\s/.test(String.fromCharCode(bytes[end]))) ++end;
        return join([bytes.subarray(0, start), text, bytes.subarray(end)]);
      }
      case 'rename': {
        const from = bytesOf(edit.from);
        const range = at || { start: 0, end: bytes.length };
        for (let i = range.start; i + from.length <= range.end; ++i) {
          let same = from.length > 0;
          for (let j = 0; same && j < from.length; ++j) same = bytes[i + j] === from[j];
          if (same) return join([bytes.subarray(0, i), text, bytes.subarray(i + from.length)]);
        }
        return null;
      }
    }
    return null;
  }

  // The contest's text for the editor, and back: UTF-8 where it is, else
  // a byte a character; its line ends and byte order mark kept.
  function textOf(bytes) {
    try {
      contest.utf8 = true;
      return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch (error) {
      contest.utf8 = false;
      let text = '';
      for (let i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
      return text;
    }
  }
  function bytesFrom(text) {
    text = text.replace(/\r?\n/g, contest.lineEnd);
    let bytes;
    if (contest.utf8) {
      bytes = new TextEncoder().encode(text);
      if (contest.bom) bytes = join([new Uint8Array([0xef, 0xbb, 0xbf]), bytes]);
    } else {
      bytes = bytesOf(text.replace(/[^\u0000-\u00ff]/g, '?'));
    }
    return bytes;
  }

  function lineItem(bytes, line, number, marked) {
    const item = cell('li', utf8.decode(bytes.subarray(line.start, line.end)));
    item.value = number;
    if (marked) item.className = 'marked';
    return item;
  }

  // The lines around `number`, the line itself marked.
  function linesAround(bytes, lines, number) {
    const list = cell('ol', undefined, 'lines');
    list.setAttribute('aria-label', 'Lines of the contest near line ' + number);
    for (let n = Math.max(1, number - 2); n <= Math.min(lines.length, number + 2); ++n) {
      list.appendChild(lineItem(bytes, lines[n - 1], n, n === number));
    }
    return list;
  }

  function showMending(diagnostics, good) {
    const withEdits = diagnostics.filter((found) => found.edits.length > 0);
    if (good && withEdits.length === 0) {
      if (contest.mended) {
        mend.hidden = false;
        mendNote.textContent = 'The mended contest scores: save it in place of the file chosen.';
        editing.hidden = !contest.bytes;
      }
      return;
    }
    mend.hidden = false;
    editing.hidden = !contest.bytes;
    if (contest.bytes && !editing.filled) {
      editor.value = textOf(contest.bytes);
      editing.filled = true;
    }
    if (!contest.bytes) {
      mendNote.textContent = 'The contest is too large to show here (' + sizeOf(contest.blob.size) +
                             '): mend it in a text editor, as the hints say, and choose it again.';
    }
    const lines = contest.bytes ? linesOf(contest.bytes) : [];
    for (const found of diagnostics) {
      if (found.file !== '' && shownText(found.file) !== contest.name) continue;
      const item = cell('li', undefined, found.kind);
      const kind = found.kind === 'error' ? '' : 'Warning: ';
      const where = found.line > 0 ? 'line ' + found.line + ': ' : '';
      const said = (kind + where).replace(/^l/, 'L') + shownText(found.what);
      item.appendChild(cell('p', said, 'what'));
      if (found.line > 0 && found.line <= lines.length) {
        item.appendChild(linesAround(contest.bytes, lines, found.line));
      }
      if (found.hint) item.appendChild(cell('p', 'Hint: ' + shownText(found.hint), 'small hint'));
      const buttons = cell('div', undefined, 'edits');
      for (const edit of found.edits) {
        if (!contest.bytes) break;
        const button = cell('button', 'Apply: ' + shownText(edit.words));
        button.type = 'button';
        button.addEventListener('click', () => apply(edit));
        buttons.appendChild(button);
      }
      // A finding whose edits each write a line of their own (the lines
      // beyond those told in full) gets a button for them all, first.
      if (buttons.childNodes.length > 1 && found.rule === 'more-mistakes' &&
          found.edits.every((edit) => edit.kind === 'write-line')) {
        const count = found.edits.length;
        const all = cell('button', 'Apply all ' + count + ' edits of this hint');
        all.type = 'button';
        const why = 'Made the ' + count + ' edits.';
        all.addEventListener('click', () => applyEdits(found.edits, why));
        buttons.insertBefore(all, buttons.firstChild);
      }
      if (buttons.childNodes.length) item.appendChild(buttons);
      mistakes.appendChild(item);
    }
  }

  function setBytes(bytes, why) {
    contest.bytes = bytes;
    contest.blob = new Blob([bytes]);
    contest.mended = true;
    if (mendedUrl) URL.revokeObjectURL(mendedUrl);
    mendedUrl = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    mended.href = mendedUrl;
    mended.hidden = false;
    editor.value = textOf(bytes);
    editing.filled = true;
    say(why);
  }

  function apply(edit) {
    if (edit.kind === 'rename' && shownText(edit.from) === contest.name) {
      contest.name = shownText(edit.text);
      score();
      return;
    }
    applyEdits([edit], 'Made the edit: ' + shownText(edit.words) + '.');
  }

  // Makes each edit in turn (REQUIRES: none moves a line another names)
  // and scores again; `why` tells the note.
  function applyEdits(edits, why) {
    let bytes = contest.bytes;
    for (const edit of edits) bytes = bytes && edited(bytes, edit);
    if (!bytes) {
      say('The edit' + (edits.length > 1 ? 's' : '') + ' cannot be made to the contest as it ' +
          'is now: edit it below.');
      return;
    }
    setBytes(bytes, why);
    score();
  }

  // ---- Choosing a contest.

  async function choose(file) {
    if (!file) return;
    endWorker();
    clearShown();
    contest = { name: file.name, blob: file, bytes: null, mended: false };
    mended.hidden = true;
    editing.filled = false;
    editing.open = false;
    if (file.size <= kMendable) {
      try {
        say('Reading ' + file.name + '…');
        contest.bytes = new Uint8Array(await file.arrayBuffer());
        // Held, so that a change to the file on disk is read by choosing it again.
        contest.blob = new Blob([contest.bytes]);
      } catch (error) {
        say('Cannot read ' + file.name + ': ' + error.message);
        return;
      }
      contest.lineEnd = lineEndOf(contest.bytes);
      contest.bom = contest.bytes[0] === 0xef && contest.bytes[1] === 0xbb && contest.bytes[2] === 0xbf;
    }
    await score();
  }

  chooser.addEventListener('change', () => {
    const file = chooser.files[0];
    // Cleared, so that choosing the same file again is a change too.
    chooser.value = '';
    choose(file);
  });
  windowsLineEnds.addEventListener('change', () => contest && score());
  cancel.addEventListener('click', () => {
    ++run;
    failed('Cancelled: ' + (contest ? contest.name : 'the contest') + ' was not scored.');
    chooser.focus();
  });
  element('score-edited').addEventListener('click', () => {
    setBytes(bytesFrom(editor.value), 'Scoring the edited contest…');
    score();
  });
  order.addEventListener('change', () => {
    shown.byPlace = order.value === 'place';
    shown.first = 0;
    showRows();
  });
  const find = () => {
    shown.query = search.value;
    shown.first = 0;
    showRows({ query: search.value });
  };
  element('find').addEventListener('click', find);
  search.addEventListener('keydown', (event) => event.key === 'Enter' && find());
  previous.addEventListener('click', () => {
    shown.first = Math.max(0, shown.first - kPageRows);
    showRows();
  });
  next.addEventListener('click', () => {
    shown.first += kPageRows;
    showRows();
  });
  saveToFile.addEventListener('click', async () => {
    let handle = null;
    try {
      handle = await window.showSaveFilePicker({ suggestedName: 'results.dat' });
    } catch (error) {
      return;  // no file chosen
    }
    saveToFile.disabled = true;
    say('Saving results.dat…');
    worker.postMessage({ type: 'write', handle: handle });
  });
  element('copy').addEventListener('click', copyTable);
  element('print').addEventListener('click', () => window.print());
  drop.addEventListener('dragover', (event) => {
    event.preventDefault();
    drop.classList.add('over');
  });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', (event) => {
    event.preventDefault();
    drop.classList.remove('over');
    choose(event.dataTransfer.files[0]);
  });

  spare = makeWorker();
  spare.ready.then(() => {
    chooser.disabled = false;
    say('Choose the contest file, or drop it above.');
  }, (error) => say('The scorer cannot start in this browser: ' + error.message));
})();
