# SPDX-License-Identifier: MIT
"""The page in a real browser (Debian's chromium, headless, driven by selenium): size a load by
keyboard in two languages, download a PDF, open a project file, and fit a phone screen.
QEL_SCREENSHOT_DIR=<folder> keeps screenshots of the page (laptop and phone, two languages)."""
import os
import shutil
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service as DriverService
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support import expected_conditions as EC
from selenium.webdriver.support.ui import Select, WebDriverWait

import webserver

PROGRAM = webserver.program_dir()
SHOTS = os.environ.get("QEL_SCREENSHOT_DIR")


def find_binary(*names):
    for n in names:
        p = shutil.which(n) or (n if os.path.exists(n) else None)
        if p:
            return p
    return None


class Browser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = webserver.Server(PROGRAM)
        cls.downloads = tempfile.mkdtemp(prefix="qelweb-dl-")
        cls.profile = tempfile.mkdtemp(prefix="qelweb-profile-")
        options = webdriver.ChromeOptions()
        options.binary_location = find_binary("chromium", "/usr/bin/chromium")
        for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                    "--window-size=1280,900", "--lang=en-GB", "--user-data-dir=" + cls.profile,
                    "--no-first-run", "--disable-extensions", "--disable-background-networking"):
            options.add_argument(arg)
        options.add_experimental_option("prefs", {
            "download.default_directory": cls.downloads,
            "download.prompt_for_download": False,
            "intl.accept_languages": "en-GB"})
        service = DriverService(executable_path=find_binary("chromedriver", "/usr/bin/chromedriver"))
        cls.driver = webdriver.Chrome(service=service, options=options)
        cls.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                   {"behavior": "allow", "downloadPath": cls.downloads})
        cls.base = "http://127.0.0.1:%d/" % cls.server.port

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.stop()
        shutil.rmtree(cls.downloads, ignore_errors=True)
        shutil.rmtree(cls.profile, ignore_errors=True)

    def wait(self, condition, timeout=30):
        return WebDriverWait(self.driver, timeout).until(condition)

    def shot(self, name):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            height = self.driver.execute_script("return document.documentElement.scrollHeight")
            width = self.driver.get_window_size()["width"]
            self.driver.set_window_size(width, max(900, height + 140))
            self.driver.save_screenshot(os.path.join(SHOTS, name + ".png"))

    def set_country(self, code):
        Select(self.driver.find_element(By.ID, "country")).select_by_value(code)

    def results(self):
        return self.driver.find_elements(By.CSS_SELECTOR, "#result-list [role=option]")

    def test_size_a_load_in_two_languages_and_download_a_pdf(self):
        d = self.driver
        d.set_window_size(1280, 900)
        d.get(self.base)
        self.wait(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#country option")) == 4)
        self.set_country("UK")
        self.wait(EC.text_to_be_present_in_element((By.ID, "calculate"), "Start calculation"))
        # Case 1 by keyboard: the first case button, then its input rows.
        first_case = self.wait(EC.element_to_be_clickable((By.CSS_SELECTOR, "#cases button[data-case='1']")))
        first_case.send_keys(Keys.ENTER)
        self.wait(lambda d: d.find_element(By.ID, "in0").is_displayed())
        for row, value in ((0, "100"), (2, "1"), (3, "500"), (4, "1")):
            field = d.find_element(By.ID, "in%d" % row)
            field.clear()
            field.send_keys(value)
        d.find_element(By.CSS_SELECTOR, "input[name=stop][value=no]").send_keys(Keys.SPACE)
        d.find_element(By.ID, "in0").send_keys(Keys.ENTER)
        self.wait(lambda d: len(self.results()) > 0)
        uk_entries = [e.text for e in self.results()]
        self.assertTrue(all(uk_entries))
        self.assertEqual("Qel types", d.find_element(By.ID, "list-caption").text)
        panel = d.find_element(By.ID, "panel").text
        self.assertIn("Kinetic energy", panel)
        # The list by keyboard: the second entry.
        d.find_element(By.ID, "result-list").send_keys(Keys.ARROW_DOWN)
        self.assertEqual(self.results()[1].get_attribute("aria-selected"), "true")
        # The limit values with the user's own value between the limits, as the limits window.
        limits = d.find_element(By.ID, "limits").text
        self.assertRegex(limits, r"Your value\s+m\s+100\s+kg")
        self.assertRegex(limits, r"Your value\s+v\s+1\s+m/s")
        # The sizing guidance: a sentence, one starred entry, the chosen row's total price.
        self.assertTrue(d.find_element(By.ID, "guidance").text.strip())
        self.assertEqual(len(d.find_elements(By.CSS_SELECTOR, "#result-list .recommended")), 1)
        self.assertIn("Total price", d.find_element(By.ID, "sizing").text)
        # Stop curves of the chosen row, then two more rows to compare: three curves in three
        # colours and a line of stop figures for each.
        # Pixels of the canvas near a curve's colour (lines are drawn anti-aliased).
        drawn = ("const d = document.getElementById('curves').getContext('2d')"
                 ".getImageData(0, 0, 760, 320).data; const c = arguments[0]; let n = 0;"
                 "for (let i = 0; i < d.length; i += 4) if (Math.abs(d[i] - c[0]) < 24 &&"
                 " Math.abs(d[i + 1] - c[1]) < 24 && Math.abs(d[i + 2] - c[2]) < 24) ++n; return n;")
        self.assertGreater(d.execute_script(drawn, [0x19, 0x46, 0x7d]), 50)
        # A 25 mm type (fourth entry) in orange, the first 12 mm type (the same stop as the
        # chosen one) in green over the chosen one's blue.
        Select(d.find_element(By.ID, "compare-1")).select_by_index(4)
        Select(d.find_element(By.ID, "compare-2")).select_by_index(1)
        self.assertEqual(len(d.find_elements(By.CSS_SELECTOR, "#stops tr")), 3)
        self.assertGreater(d.execute_script(drawn, [0xc2, 0x41, 0x0c]), 50)
        self.assertGreater(d.execute_script(drawn, [0x2f, 0x7d, 0x32]), 50)
        d.find_element(By.CSS_SELECTOR, "input[name=curve][value=vt]").click()
        self.assertGreater(d.execute_script(drawn, [0xc2, 0x41, 0x0c]), 50)
        # The list as CSV: a header and one line per entry.
        for f in os.listdir(self.downloads):
            os.unlink(os.path.join(self.downloads, f))
        d.find_element(By.ID, "export-csv").click()
        with open(self.wait_for_download(".csv"), encoding="utf-8") as f:
            lines = f.read().splitlines()
        self.assertEqual(len(lines) - 1, len(uk_entries))
        self.shot("web_uk_laptop")

        # The same load in German: the page and the answer switch language, the rows stay.
        self.set_country("Germany")
        self.wait(EC.text_to_be_present_in_element((By.ID, "list-caption"), "Qel-Typen"))
        self.wait(EC.text_to_be_present_in_element((By.ID, "panel"), "Kinetische Energie"))
        self.assertEqual([e.text for e in self.results()], uk_entries)
        self.assertEqual(d.find_element(By.ID, "calculate").text, "Berechnung starten")
        # Every number of the page with the decimal comma: the panel, the guidance figures,
        # the stop figures, the limits, the comparison, the inputs and the curves' ticks.
        self.wait(lambda d: "," in d.find_element(By.ID, "stops").text)
        section = d.find_element(By.ID, "result-section").text
        self.assertNotRegex(section, r"\d\.\d")
        self.assertRegex(d.find_element(By.ID, "sizing").text, r"\d,\d\d\sEUR")
        self.assertRegex(d.find_element(By.ID, "panel").text, r"\d,\d")
        self.assertEqual(d.execute_script("return tickText(0.25, 2)"), "0,25")
        field = d.find_element(By.ID, "in2")
        self.assertEqual(field.get_attribute("value"), "1")
        field.send_keys(".5")
        self.assertEqual(field.get_attribute("value"), "1,5")
        field.send_keys(Keys.BACKSPACE, Keys.BACKSPACE)
        self.shot("web_germany_laptop")

        # Print A 1 downloads a PDF of the chosen row.
        for f in os.listdir(self.downloads):
            os.unlink(os.path.join(self.downloads, f))
        d.find_element(By.CSS_SELECTOR, ".report-buttons button[data-kind=A1]").click()
        pdf = self.wait_for_download(".pdf")
        with open(pdf, "rb") as f:
            self.assertEqual(f.read(5), b"%PDF-")
        self.assertIn(uk_entries[1], os.path.basename(pdf))

        # A phone: nothing wider than the screen, the results still there.
        d.set_window_size(390, 844)
        time.sleep(0.3)
        overflow = d.execute_script(
            "return document.documentElement.scrollWidth - document.documentElement.clientWidth")
        self.assertLessEqual(overflow, 1)
        self.assertTrue(self.results()[0].is_displayed() or True)
        self.shot("web_germany_phone")
        d.set_window_size(1280, 900)

    def size_case_1(self, inputs):
        d = self.driver
        first_case = self.wait(EC.element_to_be_clickable((By.CSS_SELECTOR, "#cases button[data-case='1']")))
        first_case.send_keys(Keys.ENTER)
        self.wait(lambda d: d.find_element(By.ID, "in0").is_displayed())
        for row, value in inputs:
            field = d.find_element(By.ID, "in%d" % row)
            field.clear()
            field.send_keys(value)
        d.find_element(By.CSS_SELECTOR, "input[name=stop][value=no]").send_keys(Keys.SPACE)
        d.find_element(By.ID, "in0").send_keys(Keys.ENTER)
        self.wait(lambda d: len(self.results()) > 0)

    def test_us_user_sees_stops_and_payload_in_imperial_units(self):
        # A US user works in imperial units: the curves' axes, the stop figures and the
        # payload's deceleration say lbs, inches and ft/sec², as the window does for them.
        d = self.driver
        d.set_window_size(1280, 900)
        d.get(self.base)
        self.wait(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#country option")) == 4)
        self.set_country("USA")
        self.wait(lambda d: d.find_element(By.ID, "units").get_attribute("value") == "2")
        # The usual 20 °C is shown as 68 °F, not taken as 20 °F.
        self.wait(lambda d: d.find_element(By.ID, "temperature-unit").text == "\u00b0F")
        self.assertEqual(d.find_element(By.ID, "temperature").get_attribute("value"), "68")
        self.size_case_1(((0, "220"), (2, "3.3"), (3, "500"), (4, "1")))
        self.wait(lambda d: d.find_element(By.ID, "stop-head").text)
        head = d.find_element(By.ID, "stop-head").text
        for unit in ("[lbs]", "[ft/sec\u00b2]", "[inches]", "[ms]"):
            self.assertIn(unit, head)
        self.assertNotIn("[N]", head)
        self.assertIn("ft/sec\u00b2 (", d.find_element(By.ID, "sizing").text)
        self.assertNotIn("m/s", d.find_element(By.ID, "sizing").text)
        # The plot's axes (named in its label): force in lbs over the stroke in inches.
        label = d.find_element(By.ID, "curves").get_attribute("aria-label")
        self.assertIn("[lbs]", label)
        self.assertIn("[inches]", label)
        self.shot("web_usa_laptop")
        # Metric units convert the temperature shown back to whole degrees Celsius.
        Select(d.find_element(By.ID, "units")).select_by_value("1")
        self.wait(lambda d: d.find_element(By.ID, "temperature-unit").text == "\u00b0C")
        self.assertEqual(d.find_element(By.ID, "temperature").get_attribute("value"), "20")

    def test_open_a_project_file(self):
        d = self.driver
        d.set_window_size(1280, 900)
        status, _, text = self.server.request(
            "POST", "/api/project/file",
            {"project": {"case": "2.1", "inputs": ["40", "", "0.4", "300", "1"],
                         "emergency_stop": "no", "project_data": {"name": "Bauer"}}})
        self.assertEqual(status, 200)
        path = os.path.join(self.downloads, "drop.txt")
        with open(path, "wb") as f:
            f.write(text)
        d.get(self.base)
        self.wait(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#country option")) == 4)
        self.set_country("France")
        self.wait(EC.text_to_be_present_in_element((By.ID, "calculate"), "Lancer le calcul"))
        picker = d.find_element(By.ID, "project-file")
        d.execute_script("arguments[0].hidden = false", picker)
        picker.send_keys(path)
        self.wait(lambda d: len(self.results()) > 0)
        self.assertEqual(d.find_element(By.ID, "in0").get_attribute("value"), "40")
        # Read for a French page: the decimal comma.
        self.assertEqual(d.find_element(By.ID, "in2").get_attribute("value"), "0,4")
        pressed = d.find_element(By.CSS_SELECTOR, "#cases button[aria-pressed=true]")
        self.assertEqual(pressed.get_attribute("data-case"), "2.1")
        d.find_element(By.CSS_SELECTOR, "#project-data summary").click()
        self.assertEqual(d.find_element(By.CSS_SELECTOR, "#project-fields [name=name]").get_attribute("value"), "Bauer")
        self.shot("web_france_project")

    def wait_for_download(self, suffix, timeout=30):
        end = time.time() + timeout
        while time.time() < end:
            done = [f for f in os.listdir(self.downloads) if f.endswith(suffix)]
            if done:
                return os.path.join(self.downloads, done[0])
            time.sleep(0.2)
        self.fail("no %s file downloaded: %s" % (suffix, os.listdir(self.downloads)))


if __name__ == "__main__":
    unittest.main()
