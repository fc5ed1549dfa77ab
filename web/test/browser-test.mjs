// The browser build played in Debian's Chromium by touch alone, through the DevTools protocol:
// a phone held sideways (844 x 390 at scale 2, touch) goes from the menu through a patient,
// the doctor's room and a surgery to the closing scene; a phone with a notch fills the screen
// with its edge buttons clear of the notch; a phone held upright (390 x 844) shows the game
// letterboxed and a tap still lands on its button.
//
//   node browser-test.mjs WEB_FOLDER WALKTHROUGH_FOLDER [NATIVE_BINARY]
//
// With the native binary, the page's downloads of the cross-promotion sample (served here on
// loopback) are compared with the desktop's for the same settings.
//
// Progress is read from the game itself (window.sunnyward.query("scene")) and its log lines;
// the touches go where the game says its objects are ("locate NAME", "world X Y"). The surgery
// is played from its stored walkthrough, each command turned into the touches a child's
// finger would make. Ends with "N passed, N failed".
import { spawn, execFileSync, execFile } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";

const [webFolder, walkthroughs, nativeBinary] = process.argv.slice(2);
if (!webFolder || !walkthroughs) {
  console.error("usage: browser-test.mjs WEB_FOLDER WALKTHROUGH_FOLDER");
  process.exit(2);
}
const here = path.dirname(new URL(import.meta.url).pathname);

function findChromium() {
  if (process.env.SW_CHROMIUM) return process.env.SW_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error("no Chromium on PATH (set SW_CHROMIUM)");
}

function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(here, "..", "serve.py"), folder, "--port", "0"], {
      stdio: ["ignore", "pipe", "ignore"],
    });
    server.on("error", reject);
    server.stdout.on("data", (d) => {
      const m = /(http:\/\/\S+)/.exec(d.toString());
      if (m) resolve({ server, url: m[1] });
    });
    setTimeout(() => reject(new Error("the page server did not start")), 10000);
  });
}

// The cross-promotion sample on loopback, its documents pointing at this server; `cors` says
// whether the answers allow another origin's page to read them.
function promoServer(cors) {
  const folder = path.join(walkthroughs, "..", "promo-sample");
  return new Promise((resolve) => {
    const server = http.createServer((req, res) => {
      const name = path.basename(new URL(req.url, "http://x").pathname);
      let body;
      try {
        body = readFileSync(path.join(folder, name));
      } catch {
        res.writeHead(404).end();
        return;
      }
      if (name.endsWith(".json")) body = Buffer.from(body.toString().replaceAll("http://127.0.0.1:8765", server.origin));
      const headers = { "Content-Type": name.endsWith(".json") ? "application/json" : "image/png" };
      if (cors) headers["Access-Control-Allow-Origin"] = "*";
      res.writeHead(200, headers).end(body);
    });
    server.listen(0, "127.0.0.1", () => {
      server.origin = `http://127.0.0.1:${server.address().port}`;
      resolve(server);
    });
  });
}

function promoSettings(origin) {
  return {
    ads: { bannerId: "promo-sample-banner", simulation: { banner: { fill: false } } },
    crossPromo: {
      customCp: `${origin}/CustomCP.json`,
      customBanner: `${origin}/CustomBanner.json`,
      customMoreGames: `${origin}/CustomMoreGames.json`,
    },
  };
}

// What a download line says, without when.
const downloadLine = (l) => JSON.stringify({ what: l.what, url: l.url, type: l.type, bytes: l.bytes, error: l.error });

function nativeDownloads(settings, seconds) {
  const dir = mkdtempSync(path.join(os.tmpdir(), "sunnyward-promo-"));
  writeFileSync(path.join(dir, "settings.json"), JSON.stringify(settings));
  writeFileSync(path.join(dir, "wait.txt"), `wait ${seconds}\n`);
  return new Promise((resolve, reject) => {
    execFile(nativeBinary, ["--headless", "--script", path.join(dir, "wait.txt"), "--scene", "MainMenu",
                            "--assets", path.join(walkthroughs, ".."), "--config", path.join(dir, "settings.json"),
                            "--data-dir", path.join(dir, "data")], { maxBuffer: 1 << 24 }, (err, stdout) => {
      if (err) return reject(err);
      resolve(stdout.split("\n").filter((l) => l.includes('"kind":"http"')).map((l) => JSON.parse(l)));
    });
  });
}

const results = [];
async function check(name, fn) {
  const t0 = Date.now();
  try {
    await fn();
    results.push(true);
    console.log(`ok: ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push(false);
    console.log(`FAILED: ${name}: ${e.message}`);
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

class Player {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.at = { x: 0, y: 0 };
  }
  query(q) {
    return this.page.evaluate((question) => window.sunnyward.query(question), q);
  }
  async scene() {
    return (await this.query("scene")).scene;
  }
  async waitScene(name, seconds = 15) {
    const end = Date.now() + seconds * 1000;
    let now = "";
    while (Date.now() < end) {
      now = await this.scene();
      if (now === name) return;
      await sleep(50);
    }
    throw new Error(`still in "${now}" after ${seconds} s, waiting for "${name}"`);
  }
  async where(target) {
    const p = await this.query("locate " + target);
    if (p.error) throw new Error(p.error);
    return p;
  }
  async world(x, y) {
    const p = await this.query(`world ${x} ${y}`);
    if (p.error) throw new Error(p.error);
    return p;
  }
  frame(n = 1) {
    return this.page.evaluate(
      (count) =>
        new Promise((resolve) => {
          let left = count;
          const next = () => (--left <= 0 ? resolve() : requestAnimationFrame(next));
          requestAnimationFrame(next);
        }),
      n,
    );
  }
  async touch(type, p) {
    if (p) this.at = { x: p.x, y: p.y };
    if (!Number.isFinite(this.at.x) || !Number.isFinite(this.at.y)) throw new Error(`no point for ${type}: ${JSON.stringify(p)}`);
    await this.cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: type === "touchEnd" ? [] : [{ x: this.at.x, y: this.at.y, id: 1, radiusX: 6, radiusY: 6 }],
    });
    await this.frame();
  }
  async tap(target) {
    await this.touch("touchStart", await this.where(target));
    await this.touch("touchEnd");
  }
  async drag(from, to, frames) {
    const a = await this.where(from);
    const b = await this.where(to);
    await this.touch("touchStart", a);
    for (let i = 1; i <= frames; i++)
      await this.touch("touchMove", { x: a.x + ((b.x - a.x) * i) / frames, y: a.y + ((b.y - a.y) * i) / frames });
    await this.frame();
    await this.touch("touchEnd");
  }
  async rub(tool, over, frames) {
    const a = await this.where(tool);
    const b = await this.where(over);
    await this.touch("touchStart", a);
    await this.touch("touchMove", b);
    for (let i = 1; i <= frames; i++) {
      const phase = (i % 20) / 20; // a round trip every 20 frames, through 80 % of the half width
      const wave = phase < 0.5 ? phase * 4 - 1 : 3 - phase * 4;
      await this.touch("touchMove", { x: b.x + wave * 0.8 * b.halfWidth, y: b.y });
    }
    await this.touch("touchEnd");
  }
  // One walkthrough line as a finger would play it; set-up lines (session, pref, shot) are
  // the page's own play here and are skipped.
  async play(line) {
    const words = line.trim().split(/\s+/);
    const framesOpt = () => {
      const i = words.indexOf("frames");
      return i > 0 ? Number(words[i + 1]) : null;
    };
    switch (words[0]) {
      case "tap":
        return this.tap(words[1]);
      case "drag":
        return this.drag(words[1], words[3], framesOpt() ?? 20);
      case "rub":
        return this.rub(words[1], words[3], framesOpt() ?? 120);
      case "down":
        return this.touch("touchStart", await this.world(words[1], words[2]));
      case "move":
        return this.touch("touchMove", await this.world(words[1], words[2]));
      case "up":
        return this.touch("touchEnd");
      case "wait":
        return sleep(Number(words[1]) * 1000);
      case "frames":
        return this.frame(Number(words[1]));
      case "session":
      case "pref":
      case "shot":
        return;
      default:
        throw new Error(`the browser test cannot play "${line}"`);
    }
  }
}

// From the menu to the arm injection as a child taps through: the first patient, the
// doctor's room, the third surgery.
async function toArmInjection(player) {
  await player.tap("PlayButton");
  await player.waitScene("CharacterSelection");
  await sleep(300);
  await player.tap("0"); // the first patient
  await sleep(800);
  await player.tap("NextButton");
  await player.waitScene("RoomSelection");
  await sleep(300);
  await player.tap("2"); // the doctor's room
  await player.waitScene("SplashAfterRoom");
  await sleep(300);
  await player.tap("NextButton");
  await player.waitScene("StageSelection");
  await sleep(300);
  await player.tap("3"); // the arm injection
  await player.waitScene("StageSplash");
  await sleep(300);
  await player.tap("NextButton");
  await player.waitScene("ArmInjection");
}

// The grown-up check answered as a grown-up would: the sum read, its digits tapped.
async function answerGate(player, question) {
  const words = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"];
  const m = /What is (\w+) times (\w+)\?/.exec(question);
  if (!m) throw new Error("an unexpected question: " + question);
  for (const digit of String(words.indexOf(m[1]) * words.indexOf(m[2]))) await player.tap("GateKey" + digit);
  await player.tap("GateOk");
}

async function shown(player, target) {
  return !(await player.query("locate " + target)).error;
}

async function open(browser, url, viewport) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.sunnyward && window.sunnyward.query, null, { timeout: 30000 });
  const cdp = await context.newCDPSession(page);
  const player = new Player(page, cdp);
  await player.waitScene("MainMenu", 30);
  return { context, page, player, errors };
}

function walkthroughLines(name) {
  return readFileSync(path.join(walkthroughs, name + ".txt"), "utf8")
    .split(/\r?\n|\r/)
    .map((l) => l.replace(/#.*/, "").trim())
    .filter((l) => l);
}

const { server, url } = await serve(webFolder);
const browser = await chromium.launch({
  executablePath: findChromium(),
  args: [
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--no-first-run",
    "--autoplay-policy=user-gesture-required",
  ],
});
try {
  await check("a phone held sideways plays from the menu to the closing scene by touch", async () => {
    const { context, page, player, errors } = await open(browser, url, { width: 844, height: 390 });
    await toArmInjection(player);
    for (const line of walkthroughLines("ArmInjection")) await player.play(line);
    const log = await page.evaluate(() => window.sunnyward.log.join("\n"));
    if (!/first scene frame/.test(log)) throw new Error("the game's log has no first scene frame");
    const sound = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"));
    if (sound !== "running") throw new Error(`sound is ${sound} after the first touches`);
    await player.waitScene("Last", 20);
    const level = (await player.query("stored LevelAchieved")).value;
    if (level !== 2) throw new Error(`the finished surgery stored level ${level}, not 2`);
    // Closed at once, opened again: the finished write is there; and again after a reload.
    await page.close();
    const again = await context.newPage();
    await again.goto(url);
    await again.waitForFunction(() => window.sunnyward && window.sunnyward.query, null, { timeout: 30000 });
    const after = new Player(again, await context.newCDPSession(again));
    await after.waitScene("MainMenu", 30);
    const kept = (await after.query("stored LevelAchieved")).value;
    if (kept !== 2) throw new Error(`a tab closed right after the surgery came back with level ${kept}`);
    await again.reload();
    await again.waitForFunction(() => window.sunnyward && window.sunnyward.query, null, { timeout: 30000 });
    await after.waitScene("MainMenu", 30);
    if ((await after.query("stored TargetLevel")).value !== 4) throw new Error("the rank's next target was not kept across a reload");
    if (errors.length) throw new Error("page errors: " + errors.join("; "));
    await context.close();
  });

  await check("a phone with a notch, held sideways: the room fills the screen and the edge buttons keep clear of the notch", async () => {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    const cdp = await context.newCDPSession(page);
    // A notch on the left and the right (either way up) and a home bar below, in CSS pixels.
    const notch = 44, homeBar = 21;
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 0, left: notch, right: notch, bottom: homeBar } });
    await page.goto(url);
    await page.waitForFunction(() => window.sunnyward && window.sunnyward.query, null, { timeout: 30000 });
    const player = new Player(page, cdp);
    await player.waitScene("MainMenu", 30);
    const area = await player.query("area");
    if (Math.abs(area.x) > 1 || Math.abs(area.width - 844) > 1 || Math.abs(area.height - 390) > 1)
      throw new Error(`a 19.5:9 phone is not filled: the game area is ${JSON.stringify(area)}`);
    await player.tap("PlayButton");
    await player.waitScene("CharacterSelection");
    await player.frame(3);
    for (const [name, side] of [["BackButton", "left"], ["NextButton", "right"]]) {
      const b = await player.where(name);
      const left = b.x - b.halfWidth, right = b.x + b.halfWidth, bottom = b.y + b.halfHeight;
      const clear = side === "left" ? left >= notch : right <= 844 - notch;
      // Near its own edge, not where a 16:9 picture would have put it (75 pixels in).
      const near = side === "left" ? left < notch + 40 : right > 844 - notch - 40;
      if (!clear || !near || bottom > 390 - homeBar)
        throw new Error(`${name} is at x ${left.toFixed(0)}..${right.toFixed(0)}, bottom ${bottom.toFixed(0)}: not beside the ${side} notch`);
    }
    await player.tap("NextButton");
    await player.waitScene("RoomSelection");
    if (errors.length) throw new Error("page errors: " + errors.join("; "));
    await context.close();
  });

  await check("a phone held upright shows the game letterboxed and a tap lands on its button", async () => {
    const { context, player, errors } = await open(browser, url, { width: 390, height: 844 });
    const play = await player.where("PlayButton");
    // 16:9 across the width: the game is 390 x 219 in the middle, bars above and below.
    const gameHeight = (390 * 9) / 16;
    const top = (844 - gameHeight) / 2;
    if (!(play.y > top && play.y < top + gameHeight)) throw new Error(`the play button is at y ${play.y}, outside the game`);
    await player.tap("PlayButton");
    await player.waitScene("CharacterSelection");
    if (errors.length) throw new Error("page errors: " + errors.join("; "));
    await context.close();
  });

  await check("unreadable stored progress is moved aside and a fresh game starts, saying so once", async () => {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true });
    await context.addInitScript(() => {
      if (!sessionStorage.getItem("seeded")) {
        sessionStorage.setItem("seeded", "1");
        localStorage.setItem("sunnyward:/data/settings.db", "{not a store");
      }
    });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.sunnyward && window.sunnyward.query, null, { timeout: 30000 });
    const player = new Player(page, await context.newCDPSession(page));
    await player.waitScene("MainMenu", 30);
    const lines = await page.evaluate(() => window.sunnyward.log.filter((l) => l.includes("cannot be read")));
    if (lines.length !== 1) throw new Error(`${lines.length} lines about the unreadable store`);
    const aside = await page.evaluate(() => localStorage.getItem("sunnyward:/data/settings.db.corrupt-1"));
    if (aside !== "{not a store") throw new Error("the unreadable store was not kept aside");
    if ((await player.query("stored LevelAchieved")).value !== 1) throw new Error("the fresh game does not start at level 1");
    await context.close();
  });

  await check("a browser that refuses storage plays on without saving, saying so once", async () => {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true });
    await context.addInitScript(() => {
      Storage.prototype.setItem = function () {
        throw new DOMException("the quota is used up", "QuotaExceededError");
      };
    });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.sunnyward && window.sunnyward.query, null, { timeout: 30000 });
    const player = new Player(page, await context.newCDPSession(page));
    await player.waitScene("MainMenu", 30);
    await sleep(300);
    await player.tap("PlayButton");
    await player.waitScene("CharacterSelection");
    await sleep(300);
    await player.tap("0");
    await sleep(800);
    await player.tap("NextButton"); // the patient is stored: another write the browser refuses
    await player.waitScene("RoomSelection");
    const said = await page.evaluate(() => window.sunnyward.log.filter((l) => l.includes("progress cannot be saved")));
    if (said.length !== 1) throw new Error(`${said.length} lines say progress cannot be saved`);
    if ((await player.query("stored LevelAchieved")).value !== 1) throw new Error("the session lost what it wrote");
    await context.close();
  });

  await check("the cross-promotion comes through the browser's fetch, as on the desktop; a server without CORS fails in words", async () => {
    const open_ = await promoServer(true);
    const closed = await promoServer(false);
    try {
      const settings = promoSettings(open_.origin);
      const context = await browser.newContext({ viewport: { width: 844, height: 390 } });
      await context.addInitScript((c) => { window.sunnywardConfig = c; }, settings);
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForFunction(() => window.sunnyward && window.sunnyward.query, null, { timeout: 30000 });
      const player = new Player(page, await context.newCDPSession(page));
      await player.waitScene("MainMenu", 30);
      const wanted = (lines) => lines.filter((l) => l.what !== "get").length;
      let lines = [];
      const end = Date.now() + 20000;
      while (Date.now() < end) {
        lines = (await player.query("downloads")).lines;
        if (lines.length && wanted(lines) === lines.filter((l) => l.what === "get").length &&
            lines.some((l) => l.url.endsWith("CustomCP.json") && l.what === "done") &&
            lines.filter((l) => l.what === "get").length >= 10) break;
        await sleep(200);
      }
      const failed = lines.filter((l) => l.what === "failed");
      if (failed.length) throw new Error("downloads failed in the page: " + failed.map((l) => l.error).join("; "));
      if (!lines.some((l) => l.type === "picture" && l.what === "done")) throw new Error("no picture of the offers arrived");
      const log = await page.evaluate(() => window.sunnyward.log.join("\n"));
      if (/RemoteAds: .*not (fetched|kept)/.test(log)) throw new Error("the promotion was not kept: " + log);
      if (nativeBinary) {
        const desktop = (await nativeDownloads(settings, 10)).map(downloadLine);
        const browserSide = lines.map(downloadLine);
        if (desktop.join("\n") !== browserSide.join("\n"))
          throw new Error(`the page's downloads differ from the desktop's:\n${browserSide.join("\n")}\n---\n${desktop.join("\n")}`);
      }
      await context.close();

      const refused = await browser.newContext({ viewport: { width: 844, height: 390 } });
      await refused.addInitScript((c) => { window.sunnywardConfig = c; }, promoSettings(closed.origin));
      const page2 = await refused.newPage();
      await page2.goto(url);
      await page2.waitForFunction(
        () => window.sunnyward && window.sunnyward.log.some((l) => l.includes("not fetched")), null, { timeout: 30000 });
      const said = await page2.evaluate(() => window.sunnyward.log.filter((l) => l.includes("not fetched")));
      if (!/CORS/.test(said[0])) throw new Error("the refused download does not say why: " + said[0]);
      await refused.close();
    } finally {
      open_.close();
      closed.close();
    }
  });

  await check("a store link opens in a new tab on the tap that answers the grown-up check, none before", async () => {
    const store = "https://store.example.test/details?id=com.sunnyward.game";
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    // The store page never leaves the machine: the browser answers it itself.
    await context.route("https://store.example.test/**", (r) => r.fulfill({ body: "the store", contentType: "text/html" }));
    await context.addInitScript(() => {
      window.sunnywardConfig = { packageId: "com.sunnyward.game",
                                 links: { rateUs: "https://store.example.test/details?id={package}", parentalGate: true } };
    });
    const page = await context.newPage();
    const tabs = [];
    context.on("page", (p) => tabs.push(p));
    await page.goto(url);
    await page.waitForFunction(() => window.sunnyward && window.sunnyward.query, null, { timeout: 30000 });
    const player = new Player(page, await context.newCDPSession(page));
    await player.waitScene("MainMenu", 30);
    await sleep(300);
    await player.tap("RateButton");
    await sleep(400);
    const asked = await player.query("text GateQuestion");
    if (asked.error) throw new Error("the rate button brought no grown-up check");
    if (tabs.length) throw new Error("a tab opened before the answer");
    await answerGate(player, asked.text);
    const end = Date.now() + 5000;
    while (!tabs.length && Date.now() < end) await sleep(50);
    if (tabs.length !== 1) throw new Error(`${tabs.length} tabs after the answer`);
    await tabs[0].waitForLoadState();
    if (tabs[0].url() !== store) throw new Error("the new tab shows " + tabs[0].url());
    if (await tabs[0].evaluate(() => window.opener !== null)) throw new Error("the store tab can reach the game's page");
    const blocked = await page.evaluate(() => window.sunnyward.log.filter((l) => l.includes("blocked")));
    if (blocked.length) throw new Error(blocked.join("; "));
    await context.close();
  });

  await check("on a touch screen the name is typed on the phone's keyboard, with the game's limit and rules", async () => {
    const { context, page, player, errors } = await open(browser, url, { width: 844, height: 390 });
    const field = page.locator("#name-field");
    const typeName = async (keys) => {
      await player.tap("NameButton");
      await sleep(400);
      await player.tap("NameField");
      await sleep(300);
      if (!(await field.isVisible())) throw new Error("a tap on the name brought no text field");
      if (!(await page.evaluate(() => document.activeElement && document.activeElement.id === "name-field")))
        throw new Error("the text field has no focus, so no keyboard comes up");
      await page.keyboard.press("Control+A");
      await page.keyboard.press("Backspace");
      if (keys) await page.keyboard.type(keys);
      await page.keyboard.press("Enter");
      await sleep(200);
      if (await field.isVisible()) throw new Error("the text field stayed after Enter");
      await player.tap("SaveButton");
      await sleep(300);
    };
    await typeName("Mia");
    if ((await player.query("text PlayerName")).text !== "Mia") throw new Error("the typed name did not reach the game");
    await typeName("Maximilianus Long");
    const long = (await player.query("stored Saved_Name")).value;
    if (long !== "Maximilianus") throw new Error(`a long name was stored as "${long}", not its first 12 letters`);
    await typeName(""); // an empty name keeps the stored one
    if ((await player.query("stored Saved_Name")).value !== "Maximilianus") throw new Error("an empty name replaced the stored one");
    await page.reload();
    await page.waitForFunction(() => window.sunnyward && window.sunnyward.query, null, { timeout: 30000 });
    await player.waitScene("MainMenu", 30);
    if ((await player.query("text PlayerName")).text !== "Maximilianus") throw new Error("the name was not kept across a reload");
    if (errors.length) throw new Error("page errors: " + errors.join("; "));
    await context.close();
  });

  await check("a phone turned from landscape to portrait and back: the canvas follows at once and taps land", async () => {
    const { context, page, player, errors } = await open(browser, url, { width: 844, height: 390 });
    for (const [w, h] of [[390, 844], [844, 390]]) {
      await page.setViewportSize({ width: w, height: h });
      await sleep(400);
      const canvas = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
      if (canvas[0] !== w * 2 || canvas[1] !== h * 2) throw new Error(`at ${w} x ${h} the canvas is ${canvas.join(" x ")}, not sharp`);
      await player.tap("NameButton");
      await sleep(500);
      if (!(await shown(player, "SaveButton"))) throw new Error(`at ${w} x ${h} the name tap missed its button`);
      await player.tap("ProfileClose");
      await sleep(400);
      if (await shown(player, "SaveButton")) throw new Error(`at ${w} x ${h} the close tap missed its button`);
    }
    if (errors.length) throw new Error("page errors: " + errors.join("; "));
    await context.close();
  });

  await check("the parents' corner is reached through the grown-up check and its choice is kept", async () => {
    const { context, page, player, errors } = await open(browser, url, { width: 844, height: 390 });
    await sleep(300);
    await player.tap("ParentsButton");
    await sleep(400);
    const asked = await player.query("text GateQuestion");
    if (asked.error) throw new Error("the parents' button brought no grown-up check");
    await answerGate(player, asked.text);
    await player.waitScene("ParentsCorner");
    await sleep(400);
    const before = (await player.query("stored EasyTouch")).value;
    await player.tap("EasyTouchButton");
    await sleep(300);
    const after = (await player.query("stored EasyTouch")).value;
    if (after === before) throw new Error(`easy touch stayed ${before} after its tap`);
    await page.evaluate(() => history.back()); // the back button leaves the corner for the menu
    await player.waitScene("MainMenu");
    if (errors.length) throw new Error("page errors: " + errors.join("; "));
    await context.close();
  });

  await check("the browser's back button is the game's back key and never leaves the page", async () => {
    const { context, page, player, errors } = await open(browser, url, { width: 844, height: 390 });
    await toArmInjection(player);
    await sleep(500);
    if (await shown(player, "BackNo")) throw new Error("the back pop-up shows before any back press");
    await page.evaluate(() => history.back());
    await sleep(600);
    if (!(await shown(player, "BackNo"))) throw new Error("history.back() did not open the surgery's back pop-up");
    await page.evaluate(() => history.back());
    await sleep(600);
    if (await shown(player, "BackNo")) throw new Error("a second history.back() did not close the pop-up");
    if ((await player.scene()) !== "ArmInjection") throw new Error("the surgery was left");
    if (!page.url().startsWith(url)) throw new Error("the page was left for " + page.url());
    if (errors.length) throw new Error("page errors: " + errors.join("; "));
    await context.close();
  });

  await check("after one visit the game starts with the network off", async () => {
    const { context, page, player } = await open(browser, url, { width: 844, height: 390 });
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null, null, {
      timeout: 1000,
    }).catch(async () => {
      // The first visit installs the worker; it takes charge from the next start on.
      await page.evaluate(() => navigator.serviceWorker.ready);
    });
    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.sunnyward && window.sunnyward.query, null, { timeout: 30000 });
    await player.waitScene("MainMenu", 30);
    await player.tap("PlayButton");
    await player.waitScene("CharacterSelection");
    await context.close();
  });
} finally {
  await browser.close();
  server.kill();
}
const passed = results.filter(Boolean).length;
console.log(`${passed} passed, ${results.length - passed} failed`);
process.exit(passed === results.length ? 0 : 1);
