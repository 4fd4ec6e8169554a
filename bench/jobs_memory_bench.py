#!/usr/bin/env python3
"""Peak resident size of `orvane-cli run --jobs N` over a few big books, with conversion (the
costliest in memory), against the same run with one job. The rows in flight are bounded in bytes:
a big book waits for room, so the peak stays near one book's worth whatever N is. Nothing is
timed; the peaks and the growth over one job are printed.

    bench/jobs_memory_bench.py [--count 10] [--size MB] [--jobs 2,8,256] [--bin build/bin]
                               [--work DIR] [--convert 0|1|2]
"""

import argparse
import os
import shutil
import subprocess
import sys

from bench_common import ROOT, timed


def write_config(path, out, convert):
    with open(path, "w", encoding="utf-8") as f:
        f.write("[AUTO]\nValid=1\nRename=1\nSort=1\nArchive=0\nSaveLog=1\n")
        f.write("Convert=%d\nConvertType=%d\n" % (0 if convert is None else 1, convert or 0))
        f.write("EndDir=%s/end/\nBadDir=%s/bad/\nLogFile=%s/log.txt\n" % (out, out, out))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--count", type=int, default=10)
    ap.add_argument("--size", type=int, default=30, help="body size of each book in MB (default 30)")
    ap.add_argument("--jobs", default="2,8,256")
    ap.add_argument("--bin", default=os.path.join(ROOT, "build", "bin"))
    ap.add_argument("--work", default="/tmp/orvane-bench-jobs")
    ap.add_argument("--convert", type=int, default=0, help="conversion type (0 txt, 1 html, 2 rtf; -1 none)")
    args = ap.parse_args()

    books = os.path.join(args.work, "%dx%dmb" % (args.count, args.size))
    if not os.path.isdir(books):
        subprocess.run([sys.executable, os.path.join(ROOT, "bench", "gen_books.py"), books, "--count",
                        str(args.count), "--size", str(args.size * 1000), "--cover", "200"], check=True)
    cli = os.path.join(args.bin, "orvane-cli")
    convert = None if args.convert < 0 else args.convert
    out = os.path.join(args.work, "out")
    biggest = max(os.path.getsize(os.path.join(books, f)) for f in os.listdir(books)) / 1e6
    print("%d books, the biggest %.1f MB; conversion %s" % (args.count, biggest, convert))
    peaks = {}
    for jobs in [1] + [int(j) for j in args.jobs.split(",")]:
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out + "/end")
        os.makedirs(out + "/bad")
        config = os.path.join(out, "config.ini")
        write_config(config, out, convert)
        # A conversion leaves the books where they are: the same folder serves every run.
        _, _, peak = timed([cli, "run", "--config", config, "--jobs", str(jobs), books], "the run failed",
                           ok=(0, 1))
        peaks[jobs] = peak
        print("--jobs %-4d peak %7.1f MB  (%+.1f MB over one job)" % (jobs, peak, peak - peaks[1]))
    shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    main()
