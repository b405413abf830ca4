// The explainer page in headless Chromium, opened from disk: every frame of
// the tool's frame table is pasted into it in one of the capture forms, and
// what the page shows (the kind, the summary, Protocol2Param's result, every
// record field and both lists) must equal `dlt645 decode --json` on the same
// line. Then a bad checksum shows the refusal in Chinese and English, a
// request its layout, a frame in the address's fragment is decoded on
// opening, the build tab makes the read of 9010 at address 1, and the
// language switch changes the page's texts. The page may load nothing but
// itself and data: URLs; any other request fails the test. Screenshots of a
// 9010 reply and of a 901F block, in English and in Chinese, go to OUT.
//
// node page_test.mjs --page HTML --tool DLT645 --frames replies.json
//                    --modules DIR --chromium PROGRAM --out DIR
// DIR of --modules holds node_modules with puppeteer-core (npm ci of
// web/test/package.json); no browser is downloaded, --chromium names it.
import { spawnSync } from "node:child_process";
import { createRequire } from "node:module";
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";

function options() {
  const named = {};
  const args = process.argv.slice(2);
  for (let i = 0; i + 1 < args.length; i += 2) {
    if (!args[i].startsWith("--")) throw new Error(`not an option: ${args[i]}`);
    named[args[i].slice(2)] = args[i + 1];
  }
  for (const needed of ["page", "tool", "frames", "modules", "chromium", "out"]) {
    if (!named[needed]) throw new Error(`--${needed} is missing`);
  }
  return named;
}

const opts = options();
const require = createRequire(path.join(path.resolve(opts.modules), "package.json"));
const puppeteer = require("puppeteer-core");
const pageUrl = pathToFileURL(path.resolve(opts.page)).href;
const table = JSON.parse(fs.readFileSync(opts.frames, "utf8"));
const frames = Object.fromEntries(table.frames.map((frame) => [frame.name, frame.hex]));
fs.mkdirSync(opts.out, { recursive: true });

const failures = [];
function expect(what, got, want) {
  const same = JSON.stringify(got) === JSON.stringify(want);
  if (!same) failures.push(`${what}: got ${JSON.stringify(got)}, expected ${JSON.stringify(want)}`);
  return same;
}

// The tool on one line of standard input, as its batch input reads a
// capture: the object of the line, its "line" key taken off.
function toolDecode(line) {
  const run = spawnSync(opts.tool, ["decode", "--json"], { input: line + "\n", encoding: "utf8" });
  const object = JSON.parse(run.stdout.split("\n")[0]);
  delete object.line;
  return object;
}

// The capture forms a frame is pasted in, as check_frames.py gives them to
// the tool; each frame of the table takes the next one.
const spaced = (words, prefix = "", separator = " ") =>
  words.map((word) => prefix + word).join(separator);
const forms = [
  ["plain", (w) => spaced(w)],
  ["0x", (w) => spaced(w, "0x")],
  ["commas", (w) => spaced(w, "", ",")],
  ["dashes", (w) => spaced(w, "", "-")],
  ["bracketed time, RX", (w) => "[2026-12-25 10:00:00.123] RX: " + spaced(w)],
  ["date and time, rx", (w) => "2026-12-25 10:00:00.123 rx: " + spaced(w)],
  ["date T time, no blanks", (w) => "2026-12-25T10:00:00 " + w.join("")],
  ["time of day, FE in front", (w) => "10:00:00.5 RX:FE FE " + spaced(w)],
];

// What the page shows for the frame now in its text box.
async function shown(page) {
  return page.evaluate(() => {
    const cells = (selector) => Array.from(document.querySelectorAll(selector), (e) => e.textContent);
    return {
      kind: document.getElementById("answer").getAttribute("data-kind"),
      summary: document.getElementById("summary").textContent,
      fields: Array.from(document.querySelectorAll("#fields tbody tr"), (row) => [
        row.cells[0].textContent, row.cells[1].textContent]),
      aString: cells("#aString li"),
      aDWord: cells("#aDWord li"),
      rows: Array.from(document.querySelectorAll("#layout tbody tr"), (row) => ({
        part: row.getAttribute("data-part"),
        fault: row.classList.contains("fault"),
        position: row.cells[0].textContent,
        bytes: row.cells[1].textContent,
        meaning: row.cells[2].textContent,
      })),
      notes: cells("#notes li"),
      refusal: document.getElementById("refusal").hidden ? null : {
        chinese: document.getElementById("refusal-zh").textContent,
        english: document.getElementById("refusal-en").textContent,
        code: document.getElementById("refusal-code").textContent,
      },
      hash: window.location.hash,
    };
  });
}

// Pastes text into the frame box as a paste does: the box's text replaced
// at once, one input event.
async function paste(page, text) {
  await page.focus("#frame");
  await page.evaluate(() => document.getElementById("frame").select());
  await page.keyboard.sendCharacter(text);
  await page.waitForFunction(
    (want) => document.getElementById("frame").value === want, { timeout: 5000 }, text);
}

// The page's reading of a frame against the tool's object, key by key: the
// result and every field in the tool's order, numbers as numbers.
function compare(name, view, tool) {
  expect(`${name} kind`, view.kind, tool.kind);
  expect(`${name} summary`, view.summary, tool.summary);
  const keys = Object.keys(tool).filter((key) =>
    !["kind", "summary", "schema", "aString", "aDWord"].includes(key));
  expect(`${name} field names`, view.fields.map(([field]) => field), keys);
  for (const [field, text] of view.fields) {
    const want = tool[field];
    const got = typeof want === "number" ? Number(text) : text;
    expect(`${name} ${field}`, got, want);
  }
  expect(`${name} aString`, view.aString, tool.aString);
  expect(`${name} aDWord`, view.aDWord.map(Number), tool.aDWord);
}

const launchArgs = ["--disable-gpu", "--no-first-run", "--no-default-browser-check",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
  "--disable-default-apps", "--disable-extensions", "--lang=en-US"];
if (process.getuid && process.getuid() === 0) launchArgs.push("--no-sandbox");  // root: no user namespace sandbox

const profile = fs.mkdtempSync(path.join(path.resolve(opts.out), "profile-"));
const browser = await puppeteer.launch({
  executablePath: opts.chromium,
  headless: true,
  pipe: true,
  userDataDir: profile,
  args: launchArgs,
  timeout: 30000,
});
const chromium = browser.process();
const outside = [];
const pageErrors = [];

async function openPage(address, viewport = { width: 1100, height: 900 }) {
  const page = await browser.newPage();
  page.setDefaultTimeout(10000);
  await page.setViewport(viewport);
  page.on("request", (request) => {
    const url = request.url();
    if (url.split("#")[0] !== pageUrl && !url.startsWith("data:")) outside.push(url);
  });
  page.on("pageerror", (error) => pageErrors.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") pageErrors.push(message.text());
  });
  await page.goto(address, { waitUntil: "load" });
  await page.waitForSelector("body[data-ready=true]");
  return page;
}

try {
  const page = await openPage(pageUrl);

  // Every frame of the table, each in a capture form, against the tool on
  // the same line.
  for (const [index, frame] of table.frames.entries()) {
    const [form, write] = forms[index % forms.length];
    const line = write(frame.hex.split(" "));
    await paste(page, line);
    const view = await shown(page);
    compare(`${frame.name} (${form})`, view, toolDecode(line));
    const compact = frame.hex.split(" ").join("");
    const prefix = form === "time of day, FE in front" ? "FEFE" : "";
    expect(`${frame.name} fragment`, view.hash, "#" + prefix + compact);
  }

  // A frame the capture says the host sent is laid out as a request, as
  // the tool does with a TX line.
  {
    const line = "10:00:01 TX: " + frames.Energy9010;
    await paste(page, line);
    compare("TX line", await shown(page), toolDecode(line));
    expect("TX line fragment", (await shown(page)).hash, "#TX:" + frames.Energy9010.split(" ").join(""));
  }

  // A bad checksum: refused, the reason in both languages, the checksum row
  // marked with the sum it should have.
  {
    await paste(page, frames.BadChecksum);
    const view = await shown(page);
    expect("bad checksum kind", view.kind, "refused");
    expect("bad checksum refusal", view.refusal,
      { chinese: "校验码不对！？", english: "the checksum is wrong", code: "-77" });
    const sum = view.rows.find((row) => row.part === "checksum");
    expect("bad checksum row", sum && [sum.bytes, sum.fault, sum.meaning],
      ["3E", true, "checksum 3E, computed 3D: they differ"]);
    expect("bad checksum note", view.notes.includes(
      "Protocol2Param refuses it: error -77: 校验码不对！？"), true);
  }

  // A meter's error reply: the meter's reason in both languages.
  {
    await paste(page, frames.ErrorReply);
    const view = await shown(page);
    expect("error reply refusal", view.refusal,
      { chinese: "数据标识符错！？！？", english: "wrong data identifier", code: "-77" });
  }

  // A request: laid out part by part, not decoded.
  {
    await paste(page, frames.ReadRequest9010);
    const view = await shown(page);
    expect("request kind", view.kind, "request");
    expect("request parts", view.rows.map((row) => row.part),
      ["preamble", "start", "address", "start", "control", "length", "identifier", "identifier",
        "checksum", "end"]);
    expect("request bytes", view.rows.map((row) => row.bytes),
      ["FE FE FE FE", "68", "01 00 00 00 00 00", "68", "01", "02", "43", "C3", "DA", "16"]);
    expect("request note", view.notes,
      ["a request (direction 0): Protocol2Param decodes replies only"]);
    expect("request refusal", view.refusal, null);
  }

  // Text that is no frame.
  {
    await paste(page, "68 0");
    const view = await shown(page);
    expect("odd digits", [view.kind, view.summary],
      ["input", "Not read as bytes: odd number of hexadecimal digits"]);
  }

  // The 9010 reply and the 901F block, in English and in Chinese.
  const shots = [];
  async function shoot(target, name) {
    const file = path.join(opts.out, name);
    await target.screenshot({ path: file, fullPage: true });
    shots.push(file);
  }
  for (const [name, frame] of [["9010", frames.Energy9010], ["901F", frames.CompositeEnergy901F]]) {
    await paste(page, "FE FE FE FE " + frame);
    await page.click("#lang-en");
    await shoot(page, `${name}-en.png`);
    await page.click("#lang-zh");
    expect(`${name} Chinese tab`, await page.$eval("#tab-explain", (e) => e.textContent), "解析报文");
    expect(`${name} Chinese page`, await page.evaluate(() => document.documentElement.lang), "zh-CN");
    await shoot(page, `${name}-zh.png`);
    await page.click("#lang-en");
    expect(`${name} English tab`, await page.$eval("#tab-explain", (e) => e.textContent),
      "Explain a frame");
  }

  // The build tab, reached from the keyboard: 9010 from the list, address 1.
  {
    await page.focus("#tab-explain");
    await page.keyboard.press("ArrowRight");
    expect("read tab selected", await page.$eval("#tab-read", (e) => e.getAttribute("aria-selected")),
      "true");
    expect("read tab focused", await page.evaluate(() => document.activeElement.id), "tab-read");
    expect("read panel shown", await page.$eval("#panel-read", (e) => e.hidden), false);
    await page.select("#read-list", "C010");
    await page.select("#read-list", "9010");
    await page.click("#read-address", { clickCount: 3 });
    await page.keyboard.press("Backspace");
    await page.type("#read-address", "1");
    expect("read of 9010 at address 1", await page.$eval("#read-frame", (e) => e.textContent),
      "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 C3 DA 16");
    expect("read name", await page.$eval("#read-name", (e) => e.textContent),
      "9010  forward active energy, total / 正向有功总电能");
    await page.click("#read-copy");
    await page.waitForFunction(() => document.getElementById("read-copied").textContent !== "");
    // A whole-block read unconfirmed: the codec's refusal.
    await page.click("#read-id", { clickCount: 3 });
    await page.type("#read-id", "901F");
    expect("unconfirmed block read", await page.$eval("#read-error", (e) => e.textContent),
      "error -7: 块读电量不含费率，无法分解");
    await page.click("#read-confirm");
    expect("confirmed block read", await page.$eval("#read-frame", (e) => e.textContent),
      "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 52 C3 E9 16");
    await shoot(page, "read-901F-en.png");
  }

  // A link that carries a frame: decoded on opening, at a phone's width.
  {
    const reply = "FEFEFEFE" + frames.Energy9010.split(" ").join("");
    const linked = await openPage(pageUrl + "#" + reply, { width: 390, height: 844, isMobile: true });
    const view = await shown(linked);
    compare("linked 9010", view, toolDecode(reply));
    expect("linked text box", await linked.$eval("#frame", (e) => e.value), reply);
    const wide = await linked.evaluate(() =>
      document.documentElement.scrollWidth > document.documentElement.clientWidth);
    expect("no sideways scrolling at a phone's width", wide, false);
    await shoot(linked, "9010-phone.png");
    await linked.close();
  }

  await page.close();
  expect("requests other than the page and data: URLs", outside, []);
  expect("script errors", pageErrors, []);
  if (failures.length === 0) console.log(`page_test: ${table.frames.length} frames of the table and the TX line compared ` +
    `with ${path.basename(opts.tool)} decode --json; screenshots:\n  ${shots.join("\n  ")}`);
} catch (error) {
  failures.push(String(error && error.stack || error));
} finally {
  // Closed within ten seconds, or killed.
  let timer;
  await Promise.race([browser.close().catch(() => {}),
    new Promise((resolve) => { timer = setTimeout(resolve, 10000); })]);
  clearTimeout(timer);
  if (chromium && chromium.exitCode === null && chromium.signalCode === null) {
    chromium.kill("SIGKILL");  // the one browser this test started, by its own id
  }
  fs.rmSync(profile, { recursive: true, force: true });
}

for (const failure of failures) console.error(`page_test: ${failure}`);
process.exit(failures.length > 0 ? 1 : 0);
