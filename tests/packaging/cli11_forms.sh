#!/usr/bin/env bash
# A stand-in for dlt645 whose help shows the option forms of CLI11 2.1 that
# the real tool does not all use yet, as CLI11 prints them: a short and a long
# name, -V beside --version, a set of choices with a default, a mapped set, a
# file check and a FILE type, a range, an Excludes list on an option and on a
# flag, and a name too long for the description column.
set -euo pipefail

case "$*" in
    --version | -V)
        echo "dlt645 9.9.9"
        ;;
    --help)
        cat <<'HELP'
dlt645: a stand-in with the option forms of CLI11
Usage: dlt645 [OPTIONS] [SUBCOMMAND]

Options:
  -h,--help                       Print this help message and exit
  -V,--version                    Print the version and exit

Subcommands:
  decode                          Decode reply frames
  simulate                        Answer as a meter would

examples:
  dlt645 decode -f frames.txt
  dlt645 simulate --pty --parity even
HELP
        ;;
    "decode --help")
        cat <<'HELP'
Decode reply frames
Usage: dlt645 decode [OPTIONS] [HEX...]

Positionals:
  HEX TEXT ...                    the reply bytes

Options:
  -h,--help                       Print this help message and exit
  --json                          one JSON object
  -f,--input TEXT:FILE            the frames, one a line

HELP
        ;;
    "simulate --help")
        cat <<'HELP'
Answer as a meter would
Usage: dlt645 simulate [OPTIONS]

Options:
  -h,--help                       Print this help message and exit
  --tcp TEXT Excludes: --pty --echo
                                  listen on a TCP port
  --pty TEXT Excludes: --tcp      a pseudo-terminal
  --parity TEXT:{none,even,odd}=even
                                  parity
  --capture FILE                  capture file
  --baud INT:INT in [300 - 9600]  bit/s
  --a-very-long-option-name-that-overflows INT REQUIRED
                                  long
  --echo Excludes: --tcp          echo
  --profile TEXT:value in {fast->1,slow->2} OR {1,2}
                                  profile

HELP
        ;;
    *)
        echo "cli11_forms: unexpected arguments: $*" >&2
        exit 2
        ;;
esac
