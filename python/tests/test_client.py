"""The Python client against the installed console: a whole experiment as
a lab script would run it, and what it raises."""

from __future__ import annotations

import os
import unittest

from tarvo_remote import Console, ConsoleUnreachable, TarvoError

from .installed_console import InstalledConsole

ONE_BOARD = "[global]\nboards=1\n[board1]\nmemory_mib=128\n"


class Experiment(unittest.TestCase):
    @classmethod
    def setUpClass(cls) -> None:
        cls.installed = InstalledConsole(ONE_BOARD)
        cls.tarvo = cls.installed.start()
        cls.connected = cls.tarvo.connect()
        cls.out = os.path.join(cls.installed.folder, "out")
        os.makedirs(cls.out)

    @classmethod
    def tearDownClass(cls) -> None:
        cls.installed.stop()

    def test_records_triggers_and_saves_what_it_recorded(self) -> None:
        tarvo = self.tarvo
        self.assertEqual(self.connected["cameras"][0]["state"], "Ready")
        tarvo.set_framerate(1000)
        divided = tarvo.set_segments(2)
        self.assertEqual(divided["segments"], 2)
        frames = divided["segment_frames"]
        custom = tarvo.set_trigger("custom", after=10)
        self.assertEqual(custom["frames_after"], 10)
        tarvo.set_calibration(scale=0.025, unit="mm")
        self.assertEqual(tarvo.arm()["state"], "ARMED")
        triggered = tarvo.trigger()
        self.assertTrue(triggered["triggered"])
        self.assertGreaterEqual(triggered["last_frame"], 10)
        self.assertEqual(triggered["last_frame"] - triggered["first_frame"] + 1, frames)
        self.assertEqual(tarvo.wait("RECORDED", timeout=10)["state"], "RECORDED")

        segments = tarvo.segments(camera=1)["segments"]
        self.assertEqual([s["state"] for s in segments], ["recorded", "empty"])
        self.assertFalse(segments[0]["saved"])
        self.assertEqual(segments[0]["frame_rate"], 1000)

        # The first five frames recorded (a software trigger's stop may come
        # late on a busy machine, which moves the range).
        first = triggered["first_frame"]
        saved = tarvo.save(os.path.join(self.out, "shot.avi"), camera=1, type="avi",
                           codec="uncompressed", first=first, last=first + 4)
        self.assertEqual(saved["frames"], 5)
        self.assertEqual((saved["first_frame"], saved["last_frame"]), (first, first + 4))
        self.assertEqual(saved["files"], [os.path.join(self.out, "shot.avi"),
                                          os.path.join(self.out, "shot.txt")])
        for f in saved["files"]:
            self.assertTrue(os.path.getsize(f) > 0, f)
        # A part of the recording saved leaves the recording unsaved; all of
        # it saved makes it saved.
        self.assertFalse(tarvo.segments(camera=1)["segments"][0]["saved"])
        whole = tarvo.save(os.path.join(self.out, "whole.avi"), camera=1, type="avi",
                           codec="uncompressed", first=first,
                           last=triggered["last_frame"])
        self.assertEqual(whole["frames"], frames)
        self.assertTrue(tarvo.segments(camera=1)["segments"][0]["saved"])

        # The console's own words come with the error.
        with self.assertRaises(TarvoError) as refused:
            tarvo.frame(100000)
        self.assertIn("Frame number out of range", str(refused.exception))
        self.assertEqual(refused.exception.command, "frame")
        with self.assertRaises(TarvoError) as exists:
            tarvo.save(os.path.join(self.out, "shot.avi"), camera=1, type="avi", first=0, last=0)
        # Every file of the save that is there is named: the video and its
        # information text.
        self.assertIn("These 2 files already exist:\nshot.avi\nshot.txt\n",
                      exists.exception.message)
        with self.assertRaises(TarvoError) as timed_out:
            tarvo.wait("VIEW", timeout=0.3)
        self.assertIn("Timed out after 0.3 s", str(timed_out.exception))

    def test_arguments_are_refused_by_the_console_with_its_reason(self) -> None:
        with self.assertRaises(TarvoError) as bad:
            self.tarvo.set_segments(3)
        self.assertIn("must be one of 1, 2, 4, 8, 16", str(bad.exception))

    def test_numbers_go_as_the_console_reads_them(self) -> None:
        # A third has more decimals than the console takes; a wait's seconds
        # are sent to the millisecond.
        scale = self.tarvo.set_calibration(scale=1 / 3, unit="cm")["calibration"]["scale"]
        self.assertAlmostEqual(scale, 1 / 3, places=6)
        with self.assertRaises(TarvoError) as waited:
            self.tarvo.wait("SAVING", timeout=0.1234567)
        self.assertIn("Timed out after 0.123 s", str(waited.exception))


class Unreachable(unittest.TestCase):
    def test_a_console_that_does_not_listen_is_unreachable_not_a_refusal(self) -> None:
        lost = Console("/nonexistent-folder/tarvo.sock", timeout=5)
        with self.assertRaises(ConsoleUnreachable) as e:
            lost.status()
        self.assertIn("no console listens there", str(e.exception))
        self.assertIsInstance(e.exception, TarvoError)


if __name__ == "__main__":
    unittest.main()
