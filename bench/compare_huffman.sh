# huffman's three methods against the same real compressors: the second table of
# bench/compare.sh, which sources this file after its own table (it needs the data, the
# scratch folders and the helpers defined there: make_data, time_tools, median, column_of).
#
# For the text-like, binary and run-heavy files of compare.sh and a Russian text in
# Windows-1251, `huffman compress` by Huffman, Shannon-Fano and LZW and `huffman decompress`
# run as whole processes, file to file, RUNS times after one warm-up, in turn with the other
# tools of compare_tools.txt (all rows but rle's) so that all share the machine's drift.
# Every restored file is compared with the original. The table gives each row's packed
# size, median wall and CPU times and peak memory; then, for each of our methods, its times
# divided by each other tool's (below 1: ours is faster), and the targets:
#   Huffman, Shannon-Fano: compress and decompress faster than zstd -1 (decompression is
#     judged against zstd -d; its ratio to zstd -1 compressing is printed beside);
#   LZW: compress in at most half the time of compress, decompress faster than compress -d;
#   memory: peak at most 3 x the larger of the source and the packed file, plus 64 MiB.
if [ -z "${BASH_SOURCE[1]:-}" ]; then
  echo "bench/compare_huffman.sh is part of bench/compare.sh: run that instead." >&2
  exit 2
fi

# make_russian_text NAME: $size bytes of Russian text in Windows-1251 with CR LF line breaks,
# as a Windows text editor saves it. The machine's Russian
# message catalogues and manual pages when it has them (repeated, each copy with its lines
# in another seeded order, so that no tool sees one long repeat), else words of a list.
make_russian_text() {
  local file="$data/$1" origin="$data/$1.origin"
  if [ -f "$file" ] && [ "$(stat -c %s "$file")" -eq "$size" ] && [ -f "$origin" ]; then
    cat "$origin"
    return
  fi
  local corpus="$work/russian.corpus"
  {
    if command -v msgunfmt >/dev/null; then
      for mo in /usr/share/locale/ru/LC_MESSAGES/*.mo; do
        [ -f "$mo" ] && msgunfmt "$mo" 2>/dev/null
      done | sed -n 's/^msgstr\(\[[0-9]*\]\)\{0,1\} "\(.*\)"$/\2/p' | sed 's/\\n/\n/g; s/\\"/"/g'
    fi
    for page in /usr/share/man/ru/man*/*; do
      [ -f "$page" ] && zcat -f "$page" 2>/dev/null
    done
  } | iconv -c -f UTF-8 -t WINDOWS-1251 | LC_ALL=C grep $'[\xC0-\xFF]' | sed 's/$/\r/' >"$corpus" || true
  local have
  have=$(stat -c %s "$corpus")
  : >"$file.tmp"
  if [ "$have" -ge 65536 ]; then
    local copy=0
    while [ "$(stat -c %s "$file.tmp")" -lt "$size" ]; do
      copy=$((copy + 1))
      shuf --random-source=<(yes "$copy") "$corpus" >>"$file.tmp"
    done
    echo "$((have / 1024)) KiB of this machine's Russian messages and manuals, reshuffled copies" >"$origin"
  else
    # A few hundred common words, in Zipf-like frequencies, with punctuation and line breaks.
    echo "и в не на я быть он с что а по это она этот к но они мы как из у который то за свой
      что весь год от так о для ты же все тот мочь вы человек такой его сказать только или
      еще бы себя один как уже до время если сам когда другой вот говорить наш мой знать
      стать при чтобы дело жизнь кто первый очень два день ее новый рука даже во со раз где
      там под можно ну какой после их работа без самый потом надо хотеть ли слово идти
      большой должен место иметь ничто файл сжатие данные код дерево символ байт бит строка
      программа ученик учитель метод таблица словарь частота длина коэффициент упаковать" |
      tr -s ' \n' '\n\n' | grep . | iconv -f UTF-8 -t WINDOWS-1251 >"$work/russian.words"
    LC_ALL=C awk -v size="$size" 'BEGIN { srand(1) }
      { w[NR] = $0 }
      END {
        n = 0; line = 0
        while (n < size) {
          word = w[int(NR * rand() * rand()) + 1]
          printf "%s", word; n += length(word); line += length(word)
          r = rand()
          if (r < 0.06) { printf "."; n++ } else if (r < 0.12) { printf ","; n++ }
          if (line > 68) { printf "\r\n"; n += 2; line = 0 } else { printf " "; n++; line++ }
        }
      }' "$work/russian.words" >>"$file.tmp"
    echo "generated from a word list" >"$origin"
  fi
  head -c "$size" "$file.tmp" >"$file"
  rm -f "$file.tmp" "$corpus" "$work/russian.words"
  cat "$origin"
}

"$root/tools/deps.sh" gettext  # msgunfmt reads the message catalogues

hfiles=("${files[@]}")
horigins=("${origins[@]}")
hfiles+=(russian); horigins+=("$(make_russian_text russian)")

# Our rows first, then every tool of compare_tools.txt but rle.
hnames=(huffman shannon-fano lzw)
hpacks=('"$HUFFMAN" compress --method huffman "$IN" -o "$PACKED" --force'
        '"$HUFFMAN" compress --method shannon-fano "$IN" -o "$PACKED" --force'
        '"$HUFFMAN" compress --method lzw "$IN" -o "$PACKED" --force')
hunpack='"$HUFFMAN" decompress "$PACKED" -o "$BACK" --force'
hunpacks=("$hunpack" "$hunpack" "$hunpack")
ours=${#hnames[@]}
for t in "${!tool_names[@]}"; do
  [ "${tool_names[$t]}" = rle ] && continue
  hnames+=("${tool_names[$t]}"); hpacks+=("${tool_packs[$t]}"); hunpacks+=("${tool_unpacks[$t]}")
done

printf '\n\nhuffman against real compressors: %d MiB files, median of %d runs after a warm-up, whole processes, file to file\n' "$mib" "$runs"
printf 'machine: %s cores, load %s\n' "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf 'wall_ms: the whole process with the flush of its output to disk (ours before naming the file, the\n'
printf 'other tools by timed_sync after they end); flush: that flush alone; wall_ms - flush is the time to the flush\n'
printf '\n%-7s %-12s %7s | %-21s | %-21s | %s\n' '' '' '' '       compress' '      decompress' 'peak MiB'
printf '%-7s %-12s %7s | %7s %5s %6s | %7s %5s %6s | %5s %6s\n' file tool packed% wall_ms flush cpu_ms wall_ms flush cpu_ms comp decomp
hratios=()
hverdicts=()
declare -a hsizes
for index in "${!hfiles[@]}"; do
  file=${hfiles[$index]}
  time_tools "$file" htimes hnames hpacks hunpacks hsizes
  declare -a pw=() pc=() uw=() uc=() pf=() uf=()
  for t in "${!hnames[@]}"; do
    pf[$t]=$(median <"$work/$t.pack.htimes.flush" 2>/dev/null || echo nan)
    uf[$t]=$(median <"$work/$t.unpack.htimes.flush" 2>/dev/null || echo nan)
    pw[$t]=$(column_of 1 "$work/$t.pack.htimes" | median)
    pc[$t]=$(column_of 2 "$work/$t.pack.htimes" | median)
    uw[$t]=$(column_of 1 "$work/$t.unpack.htimes" | median)
    uc[$t]=$(column_of 2 "$work/$t.unpack.htimes" | median)
    pack_peak=$(column_of 3 "$work/$t.pack.htimes" | sort -n | tail -n 1)
    unpack_peak=$(column_of 3 "$work/$t.unpack.htimes" | sort -n | tail -n 1)
    awk -v f="$file" -v n="${hnames[$t]}" -v s="${hsizes[$t]}" -v size="$size" -v p="${pw[$t]}" -v pc="${pc[$t]}" \
        -v u="${uw[$t]}" -v uc="${uc[$t]}" -v pp="$pack_peak" -v up="$unpack_peak" -v pf="${pf[$t]}" -v uf="${uf[$t]}" 'BEGIN {
      printf "%-7s %-12s %7.1f | %7.0f %5.0f %6.0f | %7.0f %5.0f %6.0f | %5.0f %6.0f\n", f, n, 100 * s / size, p, pf, pc, u, uf, uc, pp / 1024, up / 1024 }'
    if [ "$t" -lt "$ours" ]; then
      larger=$((size > hsizes[$t] ? size : hsizes[$t]))
      limit=$((3 * larger / 1024 + 65536))
      peak=$((pack_peak > unpack_peak ? pack_peak : unpack_peak))
      hverdicts+=("$(awk -v f="$file" -v n="${hnames[$t]}" -v peak="$peak" -v limit="$limit" 'BEGIN {
        printf "%s, %s: peak memory %.0f MiB %s 3 x max(source, packed) + 64 MiB = %.0f MiB", f, n, peak / 1024,
               peak <= limit ? "within" : "OVER", limit / 1024 }')")
    fi
  done
  for ((o = 0; o < ours; o++)); do
    line=$(printf '%-7s %-12s' "$file" "${hnames[$o]}")
    for ((t = ours; t < ${#hnames[@]}; t++)); do
      line+=$(awk -v a="${pw[$o]}" -v b="${pw[$t]}" -v c="${pc[$o]}" -v d="${pc[$t]}" -v e="${uw[$o]}" -v f="${uw[$t]}" \
                  -v g="${uc[$o]}" -v h="${uc[$t]}" 'BEGIN { printf " | %5.2f %5.2f %5.2f %5.2f", a / b, c / d, e / f, g / h }')
    done
    hratios+=("$line")
  done
  # The targets, judged on wall and on CPU time.
  zstd=-1 comp=-1
  for ((t = ours; t < ${#hnames[@]}; t++)); do
    [ "${hnames[$t]}" = "zstd -1" ] && zstd=$t
    [ "${hnames[$t]}" = compress ] && comp=$t
  done
  for ((o = 0; o < ours; o++)); do
    if [ "${hnames[$o]}" = lzw ]; then
      [ "$comp" -ge 0 ] || continue
      hverdicts+=("$(awk -v f="$file" -v a="${pw[$o]}" -v b="${pw[$comp]}" -v c="${pc[$o]}" -v d="${pc[$comp]}" \
                         -v e="${uw[$o]}" -v g="${uw[$comp]}" -v h="${uc[$o]}" -v i="${uc[$comp]}" 'BEGIN {
        printf "%s, lzw: compress %.2f (wall) %.2f (CPU) of compress: %s at most 0.5; decompress %.2f / %.2f of compress -d: %s",
               f, a / b, c / d, a / b <= 0.5 && c / d <= 0.5 ? "met," : "MISSED,", e / g, h / i,
               e < g && h < i ? "met" : "MISSED" }')")
    else
      [ "$zstd" -ge 0 ] || continue
      hverdicts+=("$(awk -v f="$file" -v n="${hnames[$o]}" -v a="${pw[$o]}" -v b="${pw[$zstd]}" -v c="${pc[$o]}" -v d="${pc[$zstd]}" \
                         -v e="${uw[$o]}" -v g="${uw[$zstd]}" -v h="${uc[$o]}" -v i="${uc[$zstd]}" 'BEGIN {
        printf "%s, %s: compress %.2f (wall) %.2f (CPU) of zstd -1: %s; decompress %.2f / %.2f of zstd -d with its flush: %s (%.2f / %.2f of zstd -1 compressing)",
               f, n, a / b, c / d, a < b && c < d ? "met" : "MISSED", e / g, h / i, e < g && h < i ? "met" : "MISSED", e / b, h / d }')")
      # Decompression: CPU at most 1.2 x zstd -d (1.5 x on the run-heavy file), wall at most 1.5 x.
      hverdicts+=("$(awk -v f="$file" -v n="${hnames[$o]}" -v e="${uw[$o]}" -v g="${uw[$zstd]}" -v h="${uc[$o]}" -v i="${uc[$zstd]}" 'BEGIN {
        cpu = f == "runs" ? 1.5 : 1.2
        printf "%s, %s: decompress CPU %.2f of zstd -d (at most %.1f: %s), wall %.2f of zstd -d and its flush (at most 1.5: %s)",
               f, n, h / i, cpu, h / i <= cpu ? "met" : "MISSED", e / g, e / g <= 1.5 ? "met" : "MISSED" }')")
    fi
  done
  rm -f "$work/$file".h*
done

printf '\nour time / their time (below 1: ours is faster): compress wall, CPU, decompress wall, CPU\n'
header=$(printf '%-7s %-12s' file method)
for ((t = ours; t < ${#hnames[@]}; t++)); do header+=$(printf ' | %-23s' "vs ${hnames[$t]}"); done
printf '%s\n' "$header" "${hratios[@]}"
printf '\ndata: '
for index in "${!hfiles[@]}"; do printf '%s: %s; ' "${hfiles[$index]}" "${horigins[$index]}"; done
printf '\n'
printf '%s\n' "${hverdicts[@]}"
