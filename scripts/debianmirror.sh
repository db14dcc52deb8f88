#!/usr/bin/env bash
# Prints the address of the Debian archive that this system's apt uses for its own release (the
# first "deb" source whose suites name it), read from /etc/apt/sources.list and
# /etc/apt/sources.list.d/*.list and *.sources, so that a script fetches from wherever apt
# fetches: a local mirror, a proxy. Exit 1, saying so, when apt names none.
set -euo pipefail
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
root=${APT_SOURCES_ROOT:-/etc/apt}
mirror=$(
    {
        # One-line style: deb [options] URI suite components...
        cat "$root/sources.list" "$root"/sources.list.d/*.list 2>/dev/null |
            sed -n 's/^[[:space:]]*deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]\+\)[[:space:]]\+\([^[:space:]]\+\).*/\2 \3/p'
        # deb822 style: blocks of Types, URIs and Suites fields.
        for file in "$root"/sources.list.d/*.sources; do
            [ -f "$file" ] || continue
            awk 'function flush() { if (types ~ /(^| )deb( |$)/) { n = split(uris, u, " ");
                     m = split(suites, s, " "); for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
                     print u[i], s[j] } types = uris = suites = "" }
                 /^[[:space:]]*$/ { flush(); next }
                 /^[[:space:]]*#/ { next }
                 tolower($1) == "types:" { $1 = ""; types = $0 " " }
                 tolower($1) == "uris:" { $1 = ""; uris = $0 }
                 tolower($1) == "suites:" { $1 = ""; suites = $0 }
                 END { flush() }' "$file"
        done
    } | awk -v release="$codename" '$2 == release { print $1; exit }'
)
if [ -z "$mirror" ]; then
    echo "debianmirror.sh: apt's sources name no archive for $codename" >&2
    exit 1
fi
echo "${mirror%/}"
