// The browser build's budgets, measured in Debian's headless Chromium (SwiftShader):
// the download (brotli), the first scene frame after navigation, and the idle menu's frame
// rate and frame work (the time the game's frame function takes, from emscripten's
// pre/post main-loop hooks). Usage: node budget.mjs WEB_FOLDER [RUNS]
import { spawn, execFileSync } from "node:child_process";
import { readdirSync, statSync } from "node:fs";
import path from "node:path";
import { chromium } from "playwright-core";

const [folder, runsText] = process.argv.slice(2);
const runs = Number(runsText || 5);
const here = path.dirname(new URL(import.meta.url).pathname);
const chromiumPath = process.env.SW_CHROMIUM || execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();

const shipped = readdirSync(folder).filter((f) => !f.endsWith(".br") && !f.endsWith(".gz"));
let download = 0;
const parts = [];
for (const f of shipped) {
  const br = path.join(folder, f + ".br");
  const size = statSync(br, { throwIfNoEntry: false })?.size ?? statSync(path.join(folder, f)).size;
  download += size;
  parts.push(`${f} ${(size / 1024).toFixed(0)} KB`);
}

const server = spawn("python3", [path.join(here, "..", "serve.py"), folder, "--port", "0"], { stdio: ["ignore", "pipe", "ignore"] });
const url = await new Promise((resolve) => server.stdout.on("data", (d) => resolve(/(http:\/\/\S+)/.exec(d.toString())[1])));
const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--no-first-run"],
});
const first = [], fps = [], p50 = [], p99 = [], worst = [];
for (let i = 0; i < runs; i++) {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.sunnyward && window.sunnyward.firstSceneFrameMs !== null, null, { timeout: 30000 });
  first.push(await page.evaluate(() => window.sunnyward.firstSceneFrameMs));
  await page.waitForTimeout(1000); // the menu settles
  const m = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const work = [];
        let started = 0;
        Module.preMainLoop = () => { started = performance.now(); };
        Module.postMainLoop = () => { work.push(performance.now() - started); };
        let frames = 0;
        const t0 = performance.now();
        const tick = () => {
          frames++;
          if (performance.now() - t0 < 5000) requestAnimationFrame(tick);
          else resolve({ fps: (frames * 1000) / (performance.now() - t0), work });
        };
        requestAnimationFrame(tick);
      }),
  );
  const w = m.work.sort((a, b) => a - b);
  fps.push(m.fps);
  p50.push(w[Math.floor(w.length * 0.5)]);
  p99.push(w[Math.min(w.length - 1, Math.floor(w.length * 0.99))]);
  worst.push(w[w.length - 1]);
  await context.close();
}
await browser.close();
server.kill();
const med = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const min = (a) => Math.min(...a);
console.log(`download (brotli): ${(download / 1e6).toFixed(2)} MB: ${parts.join(", ")}`);
console.log(`first scene frame after navigation: min ${min(first).toFixed(0)} ms, median ${med(first).toFixed(0)} ms (${runs} runs)`);
console.log(`idle menu: ${med(fps).toFixed(1)} frames/s median; frame work p50 ${med(p50).toFixed(2)} ms, p99 ${med(p99).toFixed(2)} ms, max ${med(worst).toFixed(2)} ms (medians over runs)`);
