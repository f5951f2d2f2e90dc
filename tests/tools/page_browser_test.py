"""The station's page in headless Chromium, against a running station:
BASE FOLDER SHOTS METER_PID (the simulated meter's process, stopped near the end)."""
import datetime
import json
import os
import re
import signal
import sys
import time
import urllib.parse
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

base, folder, shots, meter = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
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


def browser(language):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--disable-gpu",
                 f"--user-data-dir={folder}/chromium-{language}", "--window-size=1280,800", f"--lang={language}"):
        options.add_argument(flag)
    options.add_experimental_option("prefs", {"intl.accept_languages": language})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver", log_output=os.devnull), options=options)


def fits(driver, language):
    """Nothing wider than the screen at a phone's and a desktop's width, light and dark."""
    for width, height, scheme in ((360, 740, "light"), (1280, 800, "light"), (1280, 800, "dark")):
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 600})
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                               {"features": [{"name": "prefers-color-scheme", "value": scheme}]})
        time.sleep(0.3)  # the chart draws again at the new width
        wide = driver.execute_script("return document.documentElement.scrollWidth")
        check(f"{language}: nothing wider than {width} px", wide <= width, wide)
        background = driver.execute_script("return getComputedStyle(document.body).backgroundColor")
        dark = sum(int(c) for c in background[background.index("(") + 1:-1].split(",")[:3]) < 3 * 128
        check(f"{language}: a {scheme} background", dark == (scheme == "dark"), background)
        if width == 360:
            broken = driver.execute_script(
                "return [...document.querySelectorAll('#outputs .name, #outputs .state')]"
                ".filter((e) => e.getBoundingClientRect().height > 30)"
                ".map((e) => e.textContent)")
            check(f"{language}: the outputs' names and states are whole at 360 px", not broken, broken)
        if shots:
            driver.save_screenshot(os.path.join(shots, f"station-page-{language}-{width}x{height}-{scheme}.png"))


def chart(driver):
    return driver.execute_script("""
        const c = document.getElementById('chart');
        return {hours: Number(c.dataset.hours),
                lines: c.querySelectorAll('polyline').length + c.querySelectorAll('circle').length,
                points: [...c.querySelectorAll('polyline')].reduce((n, l) => n + l.getAttribute('points').split(' ').length, 0)
                        + c.querySelectorAll('circle').length,
                values: [...c.querySelectorAll('text.value')].map((t) => t.textContent),
                times: [...c.querySelectorAll('text.time')].map((t) => t.textContent)};""")


def choose(driver, hours):
    driver.find_element("css selector", f".spans button[data-hours='{hours}']").click()
    return wait_for(lambda: chart(driver)["hours"] == hours and chart(driver), 10)


driver = browser("en")
try:
    check("the station has a reading", wait_for(reading_time) is not None)
    driver.get(base + "/")
    when = lambda: driver.find_element("id", "when")
    check("the page shows a reading", wait_for(lambda: when().text.startswith("Reading at ")), when().text)
    check("with its age", re.search(r", \d+ s ago$", when().text), when().text)

    metrics = urllib.request.urlopen(base + "/metrics", timeout=5).read().decode()
    dose = next(line.split()[1] for line in metrics.splitlines()
                if line.startswith("kestrion_dose_rate_microroentgen_per_hour "))
    check("the same dose rate as /metrics", driver.find_element("id", "dose").text == dose,
          (driver.find_element("id", "dose").text, dose))

    # Each of the next readings shows on the page before the station takes the one after it.
    shown = lambda: when().get_attribute("data-time")
    for _ in range(3):
        before = reading_time()
        taken = wait_for(lambda: (t := reading_time()) != before and t)
        followed = wait_for(lambda: shown() == taken or reading_time() != taken)
        check(f"the page follows the reading of {taken} within the interval", followed and shown() == taken,
              (shown(), reading_time()))

    # The day from the recording, broken at the outage and where the station began, with round
    # values and distinct times on its axes.
    day = choose(driver, 24)
    breaks = api("/api/history?hours=24")["breaks"]
    check("the day breaks at the outage and at the start", len(breaks) >= 2 and day and day["lines"] == len(breaks) + 1,
          (breaks, day))
    values = [float(v) for v in day["values"]] if day else []
    check("3 to 5 round values on its axis", 3 <= len(values) <= 5 and all(v == round(v) for v in values) and
          len(set(values)) == len(values), day)
    check("distinct times on its axis", day and len(day["times"]) >= 3 and len(set(day["times"])) == len(day["times"]), day)
    week = choose(driver, 168)
    span = api("/api/history?hours=168")
        # The station learned the week before its start; the page asks some seconds later.
    check("the week reaches back seven days", 7 * 86400 - 600 <= span["to"] - span["from"] <= 7 * 86400, span["to"] - span["from"])
    check("the week's axis names days", week and 3 <= len(week["times"]) <= 8 and len(set(week["times"])) == len(week["times"]), week)

    # The hour draws every point the station serves for it, up to the latest reading.
    choose(driver, 1)
    def drawn_and_served():
        hour = api("/api/history?hours=1")
        return chart(driver)["points"], len(hour["points"]), hour["points"][-1][0], api("/api/now")["reading"]["time"]
    got = wait_for(lambda: (d := drawn_and_served())[0] == d[1] and d, 15)
    latest = datetime.datetime.fromisoformat(got[3]).timestamp() if got else None
    check("the hour draws what the station serves, to the latest reading", got and got[0] >= 2 and got[2] == latest,
          (got, latest))

    page = driver.find_element("tag name", "body").text
    check("no time in ISO form on the page", not re.search(r"\d{4}-\d\d-\d\dT", page), page)
    alarm = driver.execute_script("const f = document.querySelector('#flags span');"
                                  "return f && [f.textContent, getComputedStyle(f).backgroundColor]")
    check("the alarm flag at full strength", alarm and alarm[0] == "Threshold alarm" and alarm[1] == "rgb(176, 0, 32)", alarm)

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
    fits(driver, "en")

    # The meter gone: after three intervals the reading is stale, told in plain sight, its alarm
    # no longer at full strength.
    driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    os.kill(meter, signal.SIGTERM)
    stale = wait_for(lambda: driver.execute_script("return document.body.classList.contains('stale')"), 30)
    check("a reading older than three intervals is stale", stale)
    told = driver.find_element("id", "stale")
    check("and told", told.is_displayed() and told.text.startswith("The meter does not answer since "), told.text)
    alarm = driver.execute_script("const f = document.querySelector('#flags span');"
                                  "return f && getComputedStyle(f).backgroundColor")
    check("the stale alarm is greyed", alarm and alarm != "rgb(176, 0, 32)", alarm)
    if shots:
        driver.save_screenshot(os.path.join(shots, "station-page-en-stale.png"))
finally:
    driver.quit()

driver = browser("ru")
try:
    driver.get(base + "/")
    texts = lambda: driver.execute_script(
        "return [document.documentElement.lang, document.querySelector('h1').textContent,"
        " document.getElementById('stale').textContent, document.querySelector('.spans').innerText]")
    got = wait_for(lambda: (t := texts())[2] and t)
    check("in Russian for a Russian browser", got and got[:2] == ["ru", "Станция Kestrion"] and
          got[2].startswith("Прибор не отвечает с ") and "7 дней" in got[3], got)
    check("with Russian axis labels", wait_for(lambda: chart(driver)["times"]), chart(driver))
    fits(driver, "ru")
finally:
    driver.quit()
sys.exit(failed)
