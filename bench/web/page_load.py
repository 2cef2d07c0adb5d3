#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A cold load of qelweb's page in headless chromium: the bytes it transfers and the time until
it is usable (the cases of the first group and the calculate button shown).
  page_load.py URL"""
import shutil
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

url = sys.argv[1]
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
    WebDriverWait(driver, 30).until(
        lambda d: len(d.find_elements(By.CSS_SELECTOR, "#cases button img")) > 0
        and d.find_element(By.ID, "in0").is_displayed()
        and d.execute_script("return Array.from(document.images).every(i => i.complete)"))
    usable = time.perf_counter() - start
    entries = driver.execute_script(
        "return performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))"
        ".map(e => [e.name, e.transferSize || e.encodedBodySize || 0])")
    total = sum(size for _, size in entries)
    print("page: cold load %d requests, %.1f kB transferred, usable after %.0f ms"
          % (len(entries), total / 1024, usable * 1000))
    for name, size in sorted(entries, key=lambda e: -e[1])[:5]:
        print("  %7.1f kB  %s" % (size / 1024, name))
finally:
    driver.quit()
    shutil.rmtree(profile, ignore_errors=True)
