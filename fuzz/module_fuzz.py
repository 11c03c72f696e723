#!/usr/bin/env python3
"""Calls the Python module's analysis functions with random hostile
arguments for a number of seconds and reports what it found.

    PYTHONPATH=build/python python3 fuzz/module_fuzz.py SECONDS [SEED] [radiation]

With "radiation" it calls only Design.radiation and its methods.

Each call must return, or raise TypeError, ValueError or OverflowError
(the module's refusals); any other exception, a crash of the process, a
number that is not finite in a result, or a cut file that holds one or
that a refused call left behind is a finding. Every call runs under an
interval timer that raises an exception from the signal handler after
ALARM seconds: a long call must stop within STOP seconds of it, since
the module polls for signals between bounded pieces of work. Prints one
line per finding and a summary line of counts; exits 1 on a finding."""
import math
import os
import random
import signal
import sys
import tempfile
import time
import traceback

import numpy as np

import ringfocus

ALARM = 1.0   # seconds a call may run before the timer interrupts it
STOP = 1.5    # seconds it then has to stop (loaded machines included)
REFUSALS = (TypeError, ValueError, OverflowError)


class Alarm(Exception):
    """Raised by the interval timer's handler inside a long call."""


def on_alarm(signum, frame):
    raise Alarm()


HOSTILE = [0.0, -0.0, -1.0, 1e-300, 5e-324, 1e-7, 1e20, 1e38, 3.5e38, 1e308,
           -1e308, math.inf, -math.inf, math.nan, 2 ** 63, -2 ** 63, 180.0,
           180.0000001, -180.0, 360.0, 90.0]


def number(rng):
    """A number, ordinary more often than hostile."""
    roll = rng.random()
    if roll < 0.45:
        return rng.choice(HOSTILE)
    if roll < 0.9:
        return rng.uniform(-2, 2) * 10 ** rng.randint(-3, 3)
    return rng.choice([None, "1", [1.0], True, 3])


def positive(rng, low, high):
    """Mostly a plausible length or frequency, sometimes hostile."""
    return (rng.uniform(low, high) if rng.random() < 0.7 else number(rng))


def angles(rng):
    roll = rng.random()
    if roll < 0.1:
        return rng.choice([[], np.zeros((0, 3)), "angles", None,
                           np.array([1, 2], dtype=object)])
    n = rng.choice([1, 2, 5, 64, 1000])
    values = np.array([rng.uniform(-200, 200) if rng.random() < 0.8
                       else rng.choice(HOSTILE) for _ in range(n)])
    if rng.random() < 0.2:
        values = values.reshape(-1, 1)
    return values


def triple(rng):
    return tuple(number(rng) if rng.random() < 0.3 else rng.uniform(-0.5, 0.5)
                 for _ in range(3))


def pair(rng):
    return tuple(number(rng) if rng.random() < 0.3 else rng.uniform(-2, 2)
                 for _ in range(2))


def make_feed(rng):
    roll = rng.random()
    if roll < 0.6:
        return ringfocus.CosineFeed(positive(rng, 20, 120),
                                    positive(rng, 3, 20))
    if roll < 0.8:
        return ringfocus.EdgeTaperFeed(positive(rng, 3, 25))
    return ringfocus.CosQFeed(positive(rng, 1, 30))


def make_design(rng):
    diameter = positive(rng, 0.3, 30)
    return ringfocus.Design(positive(rng, 0.1, 20), diameter,
                            positive(rng, 0.05, 5),
                            effective_f_over_d=positive(rng, 0.2, 1.5))


def all_finite(value):
    """Whether every number of a result is finite (None passes)."""
    if value is None or isinstance(value, (str, bool)):
        return True
    if isinstance(value, dict):
        return all(all_finite(v) for v in value.values())
    if isinstance(value, (list, tuple)):
        return all(all_finite(v) for v in value)
    return bool(np.all(np.isfinite(np.asarray(value, dtype=float))))


class Fuzzer:
    def __init__(self, seed, folder, only_radiation=False):
        self.only_radiation = only_radiation
        self.radiations = []
        self.rng = random.Random(seed)
        self.folder = folder
        self.counts = {"calls": 0, "returned": 0, "refused": 0,
                       "interrupted": 0, "findings": 0}
        self.longest_stop = 0.0
        self.by_call = {}
        self.designs = []
        self.lits = []
        self.perturbed = []

    def finding(self, what):
        self.counts["findings"] += 1
        label = what.split(":", 1)[0]
        self.by_call[label] = self.by_call.get(label, 0) + 1
        print("finding:", what, flush=True)

    def call(self, label, function, refusals=REFUSALS):
        """Runs one call under the timer; returns its result or None."""
        self.counts["calls"] += 1
        started = time.monotonic()
        signal.setitimer(signal.ITIMER_REAL, ALARM)
        try:
            try:
                result = function()
            finally:
                # The timer may still go off here, before it is cleared.
                signal.setitimer(signal.ITIMER_REAL, 0)
        except Alarm:
            stopped = time.monotonic() - started - ALARM
            self.longest_stop = max(self.longest_stop, stopped)
            self.counts["interrupted"] += 1
            if stopped > STOP:
                self.finding(f"{label}: stopped {stopped:.2f} s after the "
                             "interrupt")
            return None
        except refusals:
            self.counts["refused"] += 1
            return None
        except Exception:
            self.finding(f"{label}: {traceback.format_exc(limit=1)}")
            return None
        self.counts["returned"] += 1
        return result

    def checked(self, label, function):
        result = self.call(label, function)
        if result is not None and not all_finite(result):
            self.finding(f"{label}: a result that is not finite: {result!r}"[
                :400])
        return result

    def step(self):
        rng = self.rng
        roll = rng.random()
        if roll < 0.1 or not self.designs:
            design = self.call("Design", lambda: make_design(rng))
            if design is not None:
                self.designs = (self.designs + [design])[-8:]
            return
        design = rng.choice(self.designs)
        feed = self.call("feed", lambda: make_feed(rng))
        if feed is None:
            return
        if self.only_radiation or roll < 0.2:
            self.radiation(design, feed)
            return
        if roll < 0.3:
            physical = rng.random() < 0.6
            keys = dict(analysis="physical-optics" if physical
                        else rng.choice(["geometrical-optics", "x"]),
                        frequency_ghz=positive(rng, 0.5, 20),
                        unit=rng.choice(["m", "mm", "ft", "in", "km"]))
            lit = self.call("illuminate",
                            lambda: design.illuminate(feed, **keys))
            if lit is not None:
                self.lits = (self.lits + [lit])[-8:]
                kind = lit.analysis
                for name in ("spillover_db", "taper_db", "edge_taper_db"):
                    self.checked(f"{kind} {name}", lambda: getattr(lit, name))
                if kind == "physical-optics":
                    for name in ("diffraction_db", "crosspol_db",
                                 "fractions"):
                        self.checked(f"{kind} {name}",
                                     lambda: getattr(lit, name))
            return
        if roll < 0.5 and self.lits:
            lit = rng.choice(self.lits)
            which = rng.random()
            if which < 0.4:
                self.checked("cut", lambda: lit.cut(
                    rng.choice(["E", "H", "45", "X"]), angles(rng),
                    crosspol=rng.random() < 0.2))
            elif which < 0.6:
                self.checked("angular_pattern", lambda: lit.angular_pattern(
                    angles(rng), positive(rng, 0.5, 20)))
            elif which < 0.75:
                self.checked("u_pattern", lambda: lit.u_pattern(angles(rng)))
            else:
                self.checked("directivity_db", lambda: lit.directivity_db(
                    positive(rng, 0.5, 20)))
                self.checked("gain_dbi", lambda: lit.gain_dbi(
                    positive(rng, 0.5, 20), number(rng)))
            return
        if roll < 0.7:
            keys = dict(feed_offset=triple(rng),
                        subreflector_offset=triple(rng),
                        subreflector_tilt=pair(rng),
                        struts=(rng.choice([0, 0, 4, 3.5, -1, 65]),
                                number(rng), number(rng)),
                        feed_tilt=pair(rng))
            for key in list(keys):
                if rng.random() < 0.6:
                    del keys[key]
            built = self.call("perturbed", lambda: design.perturbed(
                feed, positive(rng, 0.5, 20), **keys))
            if built is not None:
                self.perturbed = (self.perturbed + [built])[-4:]
                for name in ("directivity_db", "unperturbed_directivity_db",
                             "gain_loss_db", "squint_deg", "squint_phi_deg",
                             "beamwidth_deg", "blockage_db", "spillover_db"):
                    self.checked(name, lambda: getattr(built, name))
            return
        if not self.perturbed:
            return
        built = rng.choice(self.perturbed)
        which = rng.random()
        if which < 0.3:
            self.checked("perturbed cut", lambda: built.cut(number(rng),
                                                            angles(rng)))
        elif which < 0.5:
            self.checked("pattern", lambda: built.pattern(angles(rng),
                                                          angles(rng)))
        elif which < 0.6:
            self.checked("first_sidelobe_db",
                         lambda: built.first_sidelobe_db(number(rng)))
        else:
            self.write_cut(built)

    def radiation(self, design, feed):
        rng = self.rng
        if rng.random() < 0.3 or not self.radiations:
            keys = dict(frequency_ghz=positive(rng, 0.5, 20),
                        unit=rng.choice(["m", "mm", "ft", "in", "km"]),
                        hub=rng.choice(["conducting", "absorbing", "open",
                                        "x"]),
                        surface_rms=(0.0 if rng.random() < 0.5
                                     else number(rng)))
            for key in ("unit", "hub", "surface_rms"):
                if rng.random() < 0.3:
                    del keys[key]
            built = self.call("radiation",
                              lambda: design.radiation(feed, **keys))
            if built is not None:
                self.radiations = (self.radiations + [built])[-4:]
            return
        built = rng.choice(self.radiations)
        which = rng.random()
        if which < 0.3:
            self.checked("radiation gain_dbi", lambda: built.gain_dbi(
                angles(rng), angles(rng) if rng.random() < 0.7
                else number(rng)))
        elif which < 0.5:
            self.checked("radiation cut", lambda: built.cut(number(rng),
                                                            angles(rng)))
        elif which < 0.65:
            envelope = rng.choice(["fcc-25.209-a1", "itu-s465", "itu-s580",
                                   "x", (angles(rng), angles(rng)),
                                   ([1.0, 10.0, 48.0], [29.0, 4.0, -10.0])])
            self.checked("compliance", lambda: built.compliance(
                envelope, rng.choice([None, number(rng)])))
        elif which < 0.75:
            self.checked("power_balance", lambda: built.power_balance)
        else:
            path = os.path.join(self.folder,
                                rng.choice(["r.cut", "r.csv", "sub/r.cut"]))
            if os.path.exists(path):
                os.remove(path)
            step = rng.choice([None, 1.0, 5.0, number(rng)])
            self.call("radiation write_cut", lambda: built.write_cut(
                path, angles(rng) if rng.random() < 0.3 else [0.0, 90.0],
                step, rng.choice([None, "csv", "ticra", "x"])),
                REFUSALS + (OSError,))
            self.file_checked("radiation write_cut", path)

    def file_checked(self, label, path):
        if os.path.exists(path):
            with open(path, "rb") as f:
                text = f.read().lower()
            if b"nan" in text or b"inf" in text:
                self.finding(f"{label}: a file with numbers that are not "
                             "finite")
            os.remove(path)

    def write_cut(self, built):
        rng = self.rng
        path = os.path.join(self.folder,
                            rng.choice(["c.cut", "c.csv", "sub/c.cut"]))
        if os.path.exists(path):
            os.remove(path)
        count = rng.choice([1, 3, 181, 0, -1, 10 ** 7, number(rng)])
        # OSError: a folder that does not exist, as open() says.
        self.call("write_cut", lambda: built.write_cut(
            path, angles(rng) if rng.random() < 0.3 else [0.0, 90.0],
            number(rng), number(rng), count), REFUSALS + (OSError,))
        self.file_checked("write_cut", path)


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 60
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    only_radiation = len(sys.argv) > 3 and sys.argv[3] == "radiation"
    signal.signal(signal.SIGALRM, on_alarm)
    np.seterr(all="ignore")
    with tempfile.TemporaryDirectory() as folder:
        fuzzer = Fuzzer(seed, folder, only_radiation)
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            fuzzer.step()
    c = fuzzer.counts
    which = " (radiation only)" if only_radiation else ""
    print(f"module fuzz{which}: seed {seed}, {seconds:.0f} s: "
          f"{c['calls']} calls, "
          f"{c['returned']} returned, {c['refused']} refused, "
          f"{c['interrupted']} interrupted (longest stop "
          f"{fuzzer.longest_stop:.2f} s after the interrupt), "
          f"{c['findings']} findings")
    for label, count in sorted(fuzzer.by_call.items()):
        print(f"  {count} findings of {label}")
    return 1 if c["findings"] else 0


if __name__ == "__main__":
    sys.exit(main())
