#!/bin/bash
# The deepest stack of a DOS program, from GCC's call-graph files (-fcallgraph-info=su): the
# frames of -fstack-usage summed along every call path from an entry, and the worst path shown.
#   stack_usage.sh "ENTRY..." FILE.ci...
# prints "BYTES ENTRY > NAME > ..." for the worst path from each entry (the functions that the
# assembly code calls). A call through a pointer may reach any function other than the entries
# that nothing calls directly (those are the ones whose address is taken); the assembly
# routines have no frame in the files and count 0; a recursive call is counted once and named
# on a line of its own ("recursion: NAME").
set -euo pipefail
entries="$1"; shift
awk -v entries="$entries" '
  function unit(title) { sub(/^.*:/, "", title); return title }
  function field(line, key,   start, rest) {
    start = index(line, key ": \"")
    rest = substr(line, start + length(key) + 3)
    return substr(rest, 1, index(rest, "\"") - 1)
  }
  /^node:/ {
    title = unit(field($0, "title"))
    label = field($0, "label")
    split(label, parts, /\\n/)
    name[title] = parts[1]
    if (match(label, /[0-9]+ bytes/)) frame[title] = substr(label, RSTART, RLENGTH - 6) + 0
    if (label ~ /dynamic\)/) unbounded[title] = 1
    known[title] = 1
  }
  /^edge:/ {
    from = unit(field($0, "sourcename")); to = unit(field($0, "targetname"))
    if (from == to) { recursive[from] = 1; next }
    callees[from, ++calls[from]] = to
    called[to] = 1
  }
  function worst(node,   i, child, depth, best) {
    if (node in total) return total[node]
    if (visiting[node]) { recursive[node] = 1; return 0 }
    visiting[node] = 1
    best = 0
    if (node == "__indirect_call") {
      for (child in known)
        if (!(child in called) && !(child in isEntry) && child != "__indirect_call") {
          depth = worst(child)
          if (depth > best) { best = depth; via[node] = child }
        }
    } else {
      for (i = 1; i <= calls[node]; i++) {
        depth = worst(callees[node, i])
        if (depth > best) { best = depth; via[node] = callees[node, i] }
      }
    }
    visiting[node] = 0
    total[node] = frame[node] + best
    return total[node]
  }
  END {
    count = split(entries, list, " ")
    for (i = 1; i <= count; i++) isEntry[list[i]] = 1
    for (i = 1; i <= count; i++) {
      entry = list[i]
      if (!(entry in known)) { print "stack_usage: no function " entry > "/dev/stderr"; exit 1 }
      line = worst(entry) ""
      for (node = entry; node != ""; node = via[node]) {
        line = line (node == entry ? " " : " > ") (node in name ? name[node] : node)
        if (node in unbounded) line = line " (unbounded)"
      }
      print line
    }
    for (node in recursive) print "recursion: " name[node]
  }' "$@"
