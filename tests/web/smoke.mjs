import {chromium} from "playwright-core";
const url = process.argv[2];
const browser = await chromium.launch({executablePath: "/usr/bin/chromium", headless: true,
  args: ["--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox"]});
const page = await browser.newPage({viewport: {width: 1024, height: 768}});
page.on("console", (m) => console.log("console:", m.text()));
page.on("pageerror", (e) => console.log("pageerror:", e.message));
await page.goto(url);
await page.waitForTimeout(Number(process.argv[3] || 5000));
console.log(JSON.stringify(await page.evaluate(() => window.mirabeltEvents)));
const t = await page.evaluate(() => window.mirabeltTrace);
console.log("trace lines", t.length); for (const l of t.slice(0, 40)) console.log(l);
await page.screenshot({path: process.argv[4] || "/tmp/i19-shot.png"});
await browser.close();
