#!/usr/bin/env python3
"""Writes the factory preset files (resources/presets/*.hal).

Each file is the XML that the preset store would write for these values, with LF line ends and
the PARAM children sorted by parameter ID, so the embedded copies are stable byte for byte.
Values are kept as the exact texts that go into the files: switches, choices, cut frequencies and
"globalMix" with one decimal, every other value with two.

Usage: tools/make_factory_presets.py [output folder]   (default: resources/presets)
"""

import pathlib
import re
import sys

ONE_DECIMAL_IDS = {
    "autoGainOn", "bypassOn", "clarityOn", "cleanMode", "clipMode", "globalMix",
    "highCutFreq", "lowCutFreq", "outputHpf", "outputLpf",
}

PARAM_IDS = sorted([
    "bypassOn", "inputGain", "outputGain", "depthGain", "toneTilt", "lowCutFreq", "highCutFreq",
    "outputHpf", "outputLpf", "fetMix", "tubeMix", "tapeMix", "ureiMix", "sslMix", "neveMix",
    "autoGainOn", "clarityOn", "cleanMode", "clipMode", "globalMix",
])

COMMON = {
    "autoGainOn": "0.0", "bypassOn": "0.0", "globalMix": "100.0", "inputGain": "0.00",
    "outputHpf": "0.0", "outputLpf": "20001.0",
}

COLUMNS = [
    "cleanMode", "clipMode", "clarityOn", "depthGain", "toneTilt", "lowCutFreq", "highCutFreq",
    "fetMix", "tubeMix", "tapeMix", "ureiMix", "sslMix", "neveMix", "outputGain",
]

# Install order; "Default" holds the parameter defaults.
PRESETS = [
    ("Default",                 "0.0 1.0 1.0 0.00 0.00 0.0 20001.0 0.00 0.00 0.00 0.00 0.00 0.00 0.00"),
    ("666",                     "1.0 2.0 0.0 6.66 0.00 0.0 20001.0 6.66 6.66 6.66 6.66 6.66 6.66 0.00"),
    ("Add Juice To Loops",      "0.0 1.0 1.0 1.17 0.67 71.0 9000.0 14.58 15.37 6.68 13.04 0.00 5.99 0.00"),
    ("Add Life To MIDI Drums",  "0.0 1.0 1.0 3.00 2.00 45.0 20001.0 10.00 5.00 5.00 10.00 5.00 5.00 0.00"),
    ("Bass Bus",                "0.0 1.0 1.0 3.21 1.06 71.0 9000.0 2.00 3.00 2.00 7.00 0.00 1.00 0.00"),
    ("Crunchy",                 "0.0 1.0 0.0 2.49 8.10 181.0 20001.0 22.38 40.27 44.80 23.65 64.82 34.77 -4.27"),
    ("Drum Bus",                "2.0 1.0 1.0 2.00 2.00 27.0 20001.0 5.00 5.00 2.00 5.00 1.00 1.00 0.00"),
    ("El Puncho",               "1.0 1.0 0.0 0.00 -2.07 0.0 20001.0 20.00 50.00 22.19 47.34 100.00 0.00 -10.76"),
    ("Make It Crunchy",         "2.0 1.0 1.0 0.00 0.00 0.0 20001.0 0.00 50.00 0.00 50.00 0.00 50.00 0.00"),
    ("Make That Kick Slap",     "2.0 1.0 1.0 0.00 2.00 150.0 9000.0 10.93 46.71 0.00 31.41 0.00 0.00 0.00"),
    ("Mix Bus Light Push",      "2.0 1.0 1.0 1.00 1.00 20.0 20001.0 1.00 6.69 1.44 6.93 4.40 8.91 0.00"),
    ("Mix Bus Magic",           "0.0 1.0 1.0 0.00 0.50 30.0 20001.0 0.50 5.00 0.00 2.94 3.00 3.00 0.00"),
    ("Old Radio",               "1.0 1.0 0.0 2.49 -2.15 400.0 2781.0 29.28 55.92 67.21 43.46 64.82 34.77 -4.27"),
    ("Overheads Shine",         "0.0 1.0 1.0 0.00 2.97 393.0 20001.0 14.95 20.76 10.49 15.93 12.08 0.00 0.00"),
    ("QUOR Rooms",              "1.0 2.0 0.0 5.47 0.00 59.0 4743.0 29.40 0.71 41.74 15.00 0.00 9.86 0.00"),
    ("Pump It",                 "1.0 1.0 0.0 0.00 -2.07 0.0 20001.0 100.00 50.00 0.00 50.00 0.00 0.00 0.00"),
    ("Snare Sample To Organic", "0.0 1.0 1.0 2.60 1.47 0.0 20001.0 8.89 21.33 27.26 23.45 21.23 0.00 0.00"),
    ("Tape Crunch",             "1.0 1.0 1.0 2.29 -1.04 47.0 11001.0 17.61 0.00 100.00 0.00 0.00 0.00 0.00"),
    ("Vox Starting Point",      "0.0 1.0 1.0 -2.40 1.10 71.0 20001.0 10.00 10.00 0.00 10.00 0.00 0.00 0.00"),
    ("Warm Vox",                "0.0 1.0 1.0 0.00 -1.11 102.0 20001.0 41.35 33.60 16.39 25.82 18.91 8.44 0.00"),
    ("What A Kick",             "0.0 1.0 1.0 6.39 5.93 43.0 20001.0 5.66 13.66 30.37 11.34 0.00 0.00 -4.27"),
]

# The one preset whose output filters differ from the common values.
OVERRIDES = {"Mix Bus Magic": {"outputHpf": "30.0", "outputLpf": "18000.0"}}


def preset_values(name, row):
    texts = row.split()
    assert len(texts) == len(COLUMNS), name
    values = dict(COMMON)
    values.update(zip(COLUMNS, texts))
    values.update(OVERRIDES.get(name, {}))
    assert sorted(values) == PARAM_IDS, name

    for param_id, text in values.items():
        decimals = 1 if param_id in ONE_DECIMAL_IDS else 2
        assert re.fullmatch(r"-?\d+\.\d{%d}" % decimals, text), (name, param_id, text)

    return values


def preset_text(values):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "",
             '<QuorvelParamsV2 filterOffSentinelsVersion="1">']
    lines += ['  <PARAM id="%s" value="%s"/>' % (pid, values[pid]) for pid in PARAM_IDS]
    lines.append("</QuorvelParamsV2>")
    return "\n".join(lines) + "\n"


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    out_dir = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "resources" / "presets"
    out_dir.mkdir(parents=True, exist_ok=True)

    assert len(PRESETS) == 21 and len({name for name, _ in PRESETS}) == 21

    for name, row in PRESETS:
        path = out_dir / (name + ".hal")
        path.write_bytes(preset_text(preset_values(name, row)).encode("utf-8"))
        print(path)


if __name__ == "__main__":
    main()
