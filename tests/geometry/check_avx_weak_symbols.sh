#!/usr/bin/env bash
# check_avx_weak_symbols.sh OBJECT...
# Fails when a weak symbol defined in one of the AVX kernels' object files
# (names containing RotationAvx) holds an AVX instruction. The linker keeps
# one copy of each weak symbol for every caller in the program, so such a
# copy would run on processors without AVX too and crash there.
set -euo pipefail
status=0
checked=0
for object in "$@"; do
    case "$(basename "$object")" in *RotationAvx*) ;; *) continue ;; esac
    checked=$((checked + 1))
    # W and V: weak symbols; u: unique globals, which the linker merges too.
    for symbol in $(nm "$object" | awk '$2 == "W" || $2 == "V" || $2 == "u" { print $3 }'); do
        avx="$(objdump -d --no-show-raw-insn "--disassemble=$symbol" "$object" \
            | grep -E '\sv[a-z0-9]+\s|\sk(and|andn|or|xor|xnor|not|mov|shift[lr]|test|ortest|add|unpck)[bwdq]+\s|%[xyz]mm(1[6-9]|2[0-9]|3[01])|%[yz]mm|%k[0-7]' \
            | head -3 || true)"
        if [ -n "$avx" ]; then
            echo "$(basename "$object"): weak symbol $(echo "$symbol" | c++filt) holds AVX instructions:" >&2
            echo "$avx" >&2
            status=1
        fi
    done
done
if [ "$checked" -eq 0 ]; then
    echo "no AVX kernel object among the arguments" >&2
    exit 1
fi
[ $status -eq 0 ] && echo "no weak symbol with AVX instructions in $checked object files"
exit $status
