"""The station's page in headless Chromium, against a running station: BASE FOLDER [SHOTS]."""
import json
import os
import sys
import time
import urllib.parse
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

base, folder, shots = sys.argv[1], sys.argv[2], sys.argv[3]
failed = False


def check(name, ok, got=""):
    global failed
    print(("ok   " if ok else "FAIL ") + name + ("" if ok else f": {got}"))
    failed |= not ok


def api(path):
    with urllib.request.urlopen(base + path, timeout=5) as r:
        return json.loads(r.read())


def wait_for(what, seconds=30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = what()
        if value:
            return value
        time.sleep(0.1)
    return None


def reading_time():
    return (api("/api/now")["reading"] or {}).get("time")


options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
for flag in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--disable-gpu",
             f"--user-data-dir={folder}/chromium", "--window-size=1280,800"):
    options.add_argument(flag)
options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver", log_output=os.devnull), options=options)
try:
    check("the station has a reading", wait_for(reading_time) is not None)
    driver.get(base + "/")
    shown = lambda: driver.find_element("id", "when").text
    check("the page shows a reading", wait_for(lambda: shown().startswith("Reading of ")), shown())

    metrics = urllib.request.urlopen(base + "/metrics", timeout=5).read().decode()
    dose = next(line.split()[1] for line in metrics.splitlines()
                if line.startswith("kestrion_dose_rate_microroentgen_per_hour "))
    check("the same dose rate as /metrics", driver.find_element("id", "dose").text == dose,
          (driver.find_element("id", "dose").text, dose))

    # Each of the next readings shows on the page before the station takes the one after it.
    for _ in range(3):
        before = reading_time()
        taken = wait_for(lambda: (t := reading_time()) != before and t)
        followed = wait_for(lambda: shown() == "Reading of " + taken or reading_time() != taken)
        check(f"the page follows the reading of {taken} within the interval",
              followed and shown() == "Reading of " + taken, (shown(), reading_time()))

    # A point for each reading recorded, once the page has fetched the latest.
    def rows_and_points():
        with open(os.path.join(folder, "r.csv")) as f:
            rows = sum(1 for _ in f) - 1
        return rows, driver.execute_script(
            "return [...document.querySelectorAll('#chart polyline')]"
            ".reduce((n, l) => n + l.getAttribute('points').split(' ').length, 0)")
    wait_for(lambda: len(set(rows_and_points())) == 1, 15)
    counts = rows_and_points()
    check("the chart holds a point for each reading", counts[0] == counts[1] and counts[0] >= 4, counts)

    origin = urllib.parse.urlsplit(base)
    asked = set()
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        params = message["params"]
        if message["method"] == "Network.requestWillBeSent" and params.get("documentURL", "").startswith(base):
            asked.add(params["request"]["url"])
    elsewhere = [u for u in asked if urllib.parse.urlsplit(u)[:2] != origin[:2]]
    check("no request leaves the page's origin", asked and not elsewhere, elsewhere)
    errors = [e for e in driver.get_log("browser") if e["level"] in ("SEVERE", "WARNING")]
    check("nothing in the console", not errors, errors)

    for width, height, scheme in ((360, 740, "light"), (1280, 800, "light"), (1280, 800, "dark")):
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 600})
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                               {"features": [{"name": "prefers-color-scheme", "value": scheme}]})
        wide = driver.execute_script("return document.documentElement.scrollWidth")
        check(f"nothing wider than {width} px", wide <= width, wide)
        background = driver.execute_script("return getComputedStyle(document.body).backgroundColor")
        dark = sum(int(c) for c in background[background.index("(") + 1:-1].split(",")[:3]) < 3 * 128
        check(f"a {scheme} background", dark == (scheme == "dark"), background)
        if shots:
            driver.save_screenshot(os.path.join(shots, f"station-page-{width}x{height}-{scheme}.png"))
finally:
    driver.quit()
sys.exit(failed)
