#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Cold loads of qelweb's page in headless chromium (a fresh browser and profile each, cache
off): the bytes a load transfers and the time from the navigation start until the page is
usable (countries, texts, cases and input rows there, the pictures shown), read from the page's
Navigation and Resource Timing; the browser's own start is not counted.
  page_load.py URL [RUNS]"""
import shutil
import statistics
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

TIMING = """
    const nav = performance.getEntriesByType('navigation')[0];
    const res = performance.getEntriesByType('resource');
    const pictures = res.filter(e => e.initiatorType === 'img');
    return {
      usable: performance.getEntriesByName('qel-usable')[0].startTime,
      pictures: Math.max(0, ...pictures.map(e => e.responseEnd)),
      html: nav.responseEnd, dom: nav.domContentLoadedEventEnd, load: nav.loadEventEnd,
      entries: [[nav.name, nav.transferSize || nav.encodedBodySize || 0, 0, nav.responseEnd]].concat(
        res.map(e => [e.name, e.transferSize || e.encodedBodySize || 0, e.startTime, e.responseEnd]))};"""


def cold_load(url):
    profile = tempfile.mkdtemp()
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--user-data-dir=" + profile,
              "--window-size=1280,900", "--disk-cache-size=1"):
        options.add_argument(a)
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
    try:
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        start = time.perf_counter()
        driver.get(url)
        WebDriverWait(driver, 30, poll_frequency=0.02).until(
            lambda d: d.execute_script("return performance.getEntriesByName('qel-usable').length > 0"
                                       " && Array.from(document.images).every(i => i.complete)"))
        timing = driver.execute_script(TIMING)
        timing["seen"] = (time.perf_counter() - start) * 1000
        timing["usable_all"] = max(timing["usable"], timing["pictures"])
        return timing
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


url = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
loads = []
for _ in range(runs):
    t = cold_load(url)
    loads.append(t)
    print("page: cold load %d requests, %.1f kB transferred, usable %.0f ms after the navigation "
          "start (script ready %.0f ms, last picture %.0f ms; document %.0f ms, DOM ready %.0f ms,"
          " load %.0f ms; %.0f ms as the driver saw it)"
          % (len(t["entries"]), sum(e[1] for e in t["entries"]) / 1024, t["usable_all"], t["usable"],
             t["pictures"], t["html"], t["dom"], t["load"], t["seen"]))
print("page: median of %d cold loads: usable %.0f ms after the navigation start"
      % (runs, statistics.median(t["usable_all"] for t in loads)))
# Where the time of the last load went: every request from its start to its last byte.
for name, size, begin, end in sorted(loads[-1]["entries"], key=lambda e: e[2]):
    print("  %7.1f kB  %6.0f .. %6.0f ms  %s" % (size / 1024, begin, end, name[:100]))
