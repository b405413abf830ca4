// The explainer page's script. It draws what the codec's WebAssembly returns
// (the functions of page_api.h, each giving one JSON text) and holds no
// knowledge of the protocol itself: the decoding, the summary, the layout,
// the names and the frames all come from the codec, the catalogue and the
// tool's own sources. The texts below are the page's own words.
"use strict";

var Texts = {
  en: {
    title: "DL/T 645-1997 frame explainer",
    tabs: "What to do",
    tabExplain: "Explain a frame",
    tabRead: "Build a read request",
    frameLabel: "Frame, as the serial tool shows it",
    frameHint: "Hexadecimal bytes with spaces, commas or dashes, 0x in front of each or not, " +
      "FE wake-up bytes, a timestamp and TX: or RX: in front. The first line is decoded.",
    loading: "Loading the codec…",
    noWasm: "This browser cannot run WebAssembly, which the page needs.",
    refusalTitle: "Why it is refused",
    errorCode: "Error code",
    bytesTitle: "The bytes",
    offset: "Offset",
    bytes: "Bytes",
    meaning: "Meaning",
    field: "Field",
    value: "Value",
    emptyList: "empty",
    recordReply: "The decoded record (Protocol2Param)",
    recordRequest: "The request's fields (laid out, not decoded)",
    recordRefused: "The record after the refusal",
    readList: "Identifier from the catalogue",
    readId: "Data identifier (DI1 DI0, hexadecimal)",
    readAddress: "Meter address",
    readAddressHint: "1 to 12 hexadecimal digits, 0 put in front; left empty, the request goes " +
      "to AAAAAAAAAAAA, which any meter answers.",
    readConfirm: "Confirm a whole-block energy read (901F, 911F, …)",
    readFrame: "The request",
    copy: "Copy",
    copied: "Copied.",
    copyByHand: "The browser did not allow copying: select the frame and copy it by hand.",
    explainIt: "Explain it",
    blocks: "blocks",
    notInCatalogue: "not in the catalogue",
    footer: "The dlt645 codec itself, compiled to WebAssembly: the same decoding and the same " +
      "words as the dlt645 tool. Nothing is sent anywhere; the page works offline.",
    kind: {
      accepted: "Reply accepted",
      "meter-error": "The meter says no",
      request: "A request",
      refused: "Refused",
      input: "Not a frame"
    },
    input: "Not read as bytes: ",
    moreLines: "lines with frames: the first is shown.",
    sentTag: "TX: the host sent it, so it is laid out as a request.",
    parts: {
      preamble: "wake-up", start: "start 68", address: "address", control: "control",
      length: "length L", identifier: "identifier", data: "data", checksum: "checksum",
      end: "end 16", after: "after the frame"
    }
  },
  zh: {
    title: "DL/T 645-1997 报文解析",
    tabs: "功能",
    tabExplain: "解析报文",
    tabRead: "生成读数据请求",
    frameLabel: "报文（按串口工具显示的样子粘贴）",
    frameHint: "十六进制字节，可用空格、逗号或短横分隔，每个字节前可带 0x，可带 FE 唤醒字节，" +
      "前面可带时间戳和 TX: 或 RX:。只解析第一行。",
    loading: "正在加载编解码器…",
    noWasm: "此浏览器不能运行 WebAssembly，本页需要它。",
    refusalTitle: "拒绝的原因",
    errorCode: "错误码",
    bytesTitle: "逐字节说明",
    offset: "位置",
    bytes: "字节",
    meaning: "含义",
    field: "字段",
    value: "值",
    emptyList: "空",
    recordReply: "解析后的记录（Protocol2Param）",
    recordRequest: "请求的字段（仅作排列，不作解析）",
    recordRefused: "拒绝后的记录",
    readList: "从标识表中选择数据标识",
    readId: "数据标识（DI1 DI0，十六进制）",
    readAddress: "表地址",
    readAddressHint: "1 至 12 位十六进制数字，前面补 0；留空则发往 AAAAAAAAAAAA，任何电表都会应答。",
    readConfirm: "确认按块读取电量（901F、911F 等）",
    readFrame: "请求报文",
    copy: "复制",
    copied: "已复制。",
    copyByHand: "浏览器不允许复制：请选中报文后手动复制。",
    explainIt: "解析此报文",
    blocks: "数据块",
    notInCatalogue: "不在标识表中",
    footer: "这就是 dlt645 编解码器本身，编译为 WebAssembly：解析结果和文字与 dlt645 命令行工具相同。" +
      "不向任何地方发送数据，离线可用。",
    kind: {
      accepted: "应答已接受",
      "meter-error": "电表否认",
      request: "请求报文",
      refused: "拒绝",
      input: "不是报文"
    },
    input: "无法读成字节：",
    moreLines: "行含有报文：只显示第一行。",
    sentTag: "TX：这是主站发出的报文，按请求排列。",
    parts: {
      preamble: "唤醒", start: "起始符 68", address: "地址", control: "控制码",
      length: "长度 L", identifier: "数据标识", data: "数据", checksum: "校验码",
      end: "结束符 16", after: "帧后字节"
    }
  }
};

var PartOrder = ["preamble", "start", "address", "control", "length", "identifier", "data",
  "checksum", "end", "after"];

var language = "en";
var ready = false;
var lastDecoded = null;
var lastRead = null;
var lastHash = null;

function $(id) { return document.getElementById(id); }

function text(key) { return Texts[language][key]; }

function clear(element) {
  while (element.firstChild) element.removeChild(element.firstChild);
}

function add(parent, tag, content, className) {
  var element = document.createElement(tag);
  if (content !== undefined && content !== null) element.textContent = content;
  if (className) element.className = className;
  parent.appendChild(element);
  return element;
}

function call(name, types, args) {
  return JSON.parse(Module.ccall(name, "string", types, args));
}

// --- Language ---------------------------------------------------------------

function setLanguage(chosen) {
  language = chosen;
  document.documentElement.lang = chosen === "zh" ? "zh-CN" : "en";
  document.title = text("title");
  var marked = document.querySelectorAll("[data-t]");
  for (var i = 0; i < marked.length; ++i) {
    marked[i].textContent = text(marked[i].getAttribute("data-t"));
  }
  $("lang-zh").setAttribute("aria-pressed", String(chosen === "zh"));
  $("lang-en").setAttribute("aria-pressed", String(chosen === "en"));
  try { window.localStorage.setItem("dlt645-language", chosen); } catch (e) { /* file:// may refuse */ }
  drawLegend();
  if (ready) {
    fillIdentifierList();
    if (lastDecoded) drawDecoded(lastDecoded);
    if (lastRead) drawRead(lastRead);
  }
}

function startLanguage() {
  var stored = null;
  try { stored = window.localStorage.getItem("dlt645-language"); } catch (e) { stored = null; }
  if (stored === "zh" || stored === "en") return stored;
  return /^zh/i.test(navigator.language || "") ? "zh" : "en";
}

function drawLegend() {
  var legend = $("legend");
  clear(legend);
  PartOrder.forEach(function (part) {
    if (part === "after") return;
    add(legend, "li", text("parts")[part], "chip part-" + part);
  });
}

// --- Tabs -----------------------------------------------------------------

function showTab(tab, focus) {
  ["tab-explain", "tab-read"].forEach(function (id) {
    var selected = id === tab;
    var button = $(id);
    button.setAttribute("aria-selected", String(selected));
    button.tabIndex = selected ? 0 : -1;
    $(button.getAttribute("aria-controls")).hidden = !selected;
  });
  if (focus) $(tab).focus();
}

function tabKeys(event) {
  var tabs = ["tab-explain", "tab-read"];
  var at = tabs.indexOf(event.target.id);
  var next = -1;
  if (event.key === "ArrowRight") next = (at + 1) % tabs.length;
  else if (event.key === "ArrowLeft") next = (at + tabs.length - 1) % tabs.length;
  else if (event.key === "Home") next = 0;
  else if (event.key === "End") next = tabs.length - 1;
  if (next < 0) return;
  event.preventDefault();
  showTab(tabs[next], true);
}

// --- Explain a frame --------------------------------------------------------

function decodeInput() {
  if (!ready) return;
  var pasted = $("frame").value;
  lastDecoded = call("dlt645_page_decode", ["string"], [pasted]);
  drawDecoded(lastDecoded);
  keepInFragment(lastDecoded);
}

// The frame in the page address's fragment, so that a link or a bookmark
// carries it: "#FEFEFEFE6801..." ("#TX:..." for a frame the host sent).
function keepInFragment(page) {
  var input = page.input;
  var hash = "";
  if (input.compact) hash = "#" + (input.tag === "TX" ? "TX:" : "") + input.compact;
  else if (input.lines > 0) return;  // not bytes yet: the address keeps the last frame
  if (hash === (lastHash || "")) return;
  lastHash = hash;
  var address = window.location.pathname + window.location.search + hash;
  try {
    window.history.replaceState(null, "", address);
  } catch (e) {
    window.location.hash = hash;
  }
}

function fromFragment() {
  var hash = window.location.hash;
  if (hash === (lastHash || "") || hash.length < 2) return false;
  lastHash = hash;
  var frame;
  try { frame = decodeURIComponent(hash.slice(1)); } catch (e) { frame = hash.slice(1); }
  $("frame").value = frame;
  decodeInput();
  return true;
}

function drawDecoded(page) {
  var input = page.input;
  $("result").hidden = input.lines === 0;
  if (input.lines === 0) return;
  var answer = $("answer");
  var note = $("input-note");
  var notes = [];
  if (input.error) {
    answer.setAttribute("data-kind", "input");
    $("kind").textContent = text("kind").input;
    $("summary").textContent = text("input") + input.error;
    $("refusal").hidden = true;
    $("layout-part").hidden = true;
    $("record-part").hidden = true;
  } else {
    answer.setAttribute("data-kind", page.kind);
    $("kind").textContent = text("kind")[page.kind];
    $("summary").textContent = page.summary;
    if (input.tag === "TX") notes.push(text("sentTag"));
    drawRefusal(page.refusal);
    drawLayout(page.layout);
    drawRecord(page);
  }
  if (input.lines > 1) notes.push(input.lines + " " + text("moreLines"));
  note.textContent = notes.join(" ");
  note.hidden = notes.length === 0;
}

function drawRefusal(refusal) {
  $("refusal").hidden = !refusal;
  if (!refusal) return;
  $("refusal-zh").textContent = refusal.chinese;
  $("refusal-en").textContent = refusal.english || "—";
  $("refusal-code").textContent = String(refusal.code);
}

function drawLayout(layout) {
  $("layout-part").hidden = false;
  var body = $("layout").tBodies[0];
  clear(body);
  layout.rows.forEach(function (row) {
    var line = add(body, "tr", null, "part-" + row.part + (row.fault ? " fault" : ""));
    line.setAttribute("data-part", row.part);
    add(line, "td", String(row.position));
    add(line, "td", row.bytes);
    add(line, "td", row.field);
  });
  var notes = $("notes");
  clear(notes);
  layout.notes.forEach(function (line) {
    // Where the frame breaks and what Protocol2Param makes of it; the field
    // lines after that (indented) repeat the record table below.
    if (/^  /.test(line)) return;
    var className = /^frame breaks/.test(line) ? "break" :
      /^Protocol2Param|^a request/.test(line) ? "verdict" : "";
    add(notes, "li", line, className);
  });
}

function drawRecord(page) {
  $("record-part").hidden = false;
  $("record-title").textContent = text(page.kind === "request" ? "recordRequest" :
    page.kind === "accepted" ? "recordReply" : "recordRefused");
  var body = $("fields").tBodies[0];
  clear(body);
  page.fields.forEach(function (field) {
    var unset = field.text === "" || field.text === "0" || field.text === "0x0000";
    var line = add(body, "tr", null, unset ? "unset" : "");
    line.setAttribute("data-field", field.name);
    var name = add(line, "th", field.name);
    name.scope = "row";
    add(line, "td", field.text);
  });
  ["aString", "aDWord"].forEach(function (list) {
    var element = $(list);
    clear(element);
    page.lists[list].forEach(function (item) { add(element, "li", item); });
  });
}

// --- Build a read request ----------------------------------------------------

var identifiers = [];

function fillIdentifierList() {
  var list = $("read-list");
  var chosen = list.value;
  clear(list);
  identifiers.forEach(function (row) {
    var range = row.first === row.last ? row.first : row.first + "…" + row.last;
    var name = language === "zh" ? row.chinese + " " + row.english : row.english + " " + row.chinese;
    var label = range + "  " + name + (row.unit ? " (" + row.unit + ")" : "") +
      (row.blocks ? " [" + text("blocks") + "]" : "");
    var option = add(list, "option", label);
    option.value = row.first;
  });
  if (chosen) list.value = chosen;
}

function buildRead() {
  if (!ready) return;
  lastRead = call("dlt645_page_read", ["string", "string", "number"],
    [$("read-id").value.trim(), $("read-address").value.trim(), $("read-confirm").checked ? 1 : 0]);
  drawRead(lastRead);
}

function drawRead(read) {
  var name = read.id ? read.id + "  " + (read.english || read.chinese ?
    (language === "zh" ? read.chinese + " / " + read.english : read.english + " / " + read.chinese) :
    text("notInCatalogue")) : "";
  $("read-name").textContent = name;
  $("read-frame").textContent = read.frame;
  $("read-error").textContent = read.error;
  $("read-error").hidden = !read.error;
  $("read-copy").disabled = !read.frame;
  $("read-explain").disabled = !read.frame;
  $("read-copied").textContent = "";
}

function copyFrame() {
  var frame = $("read-frame").textContent;
  if (!frame) return;
  var done = function () { $("read-copied").textContent = text("copied"); };
  var byHand = function () {
    // The older way, where the clipboard API is not allowed.
    var scratch = add(document.body, "textarea");
    scratch.value = frame;
    scratch.setAttribute("readonly", "");
    scratch.style.position = "fixed";
    scratch.style.opacity = "0";
    scratch.select();
    var copied = false;
    try { copied = document.execCommand("copy"); } catch (e) { copied = false; }
    document.body.removeChild(scratch);
    $("read-copied").textContent = text(copied ? "copied" : "copyByHand");
  };
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(frame).then(done, byHand);
  } else {
    byHand();
  }
}

function explainRead() {
  var frame = $("read-frame").textContent;
  if (!frame) return;
  $("frame").value = frame;
  showTab("tab-explain", false);
  decodeInput();
  $("frame").focus();
}

// --- Start ------------------------------------------------------------------

function start() {
  ready = true;
  $("loading").hidden = true;
  identifiers = call("dlt645_page_identifiers", [], []);
  fillIdentifierList();
  $("read-list").value = "9010";
  buildRead();
  if (!fromFragment()) decodeInput();
  document.body.setAttribute("data-ready", "true");
}

function wire() {
  setLanguage(startLanguage());
  $("lang-zh").addEventListener("click", function () { setLanguage("zh"); });
  $("lang-en").addEventListener("click", function () { setLanguage("en"); });
  $("tab-explain").addEventListener("click", function () { showTab("tab-explain", false); });
  $("tab-read").addEventListener("click", function () { showTab("tab-read", false); });
  $("tab-explain").addEventListener("keydown", tabKeys);
  $("tab-read").addEventListener("keydown", tabKeys);
  $("frame").addEventListener("input", decodeInput);
  window.addEventListener("hashchange", fromFragment);
  $("read-list").addEventListener("change", function () {
    $("read-id").value = $("read-list").value;
    buildRead();
  });
  ["read-id", "read-address"].forEach(function (id) { $(id).addEventListener("input", buildRead); });
  $("read-confirm").addEventListener("change", buildRead);
  $("read-copy").addEventListener("click", copyFrame);
  $("read-explain").addEventListener("click", explainRead);
  if (typeof WebAssembly !== "object") {
    $("loading").textContent = text("noWasm");
  }
}

// The script stands after the page's elements and before emscripten's, which
// calls start once the WebAssembly is compiled.
var Module = { onRuntimeInitialized: start };
wire();
