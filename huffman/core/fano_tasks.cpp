/*
 * Turns each task on the Fano condition into an answer with a written explanation. Solvers that
 * choose words first refuse a table that breaks its condition, then take its free nodes, pick
 * places on the oriented tree and turn the words back before showing them. FewestMessageBits and
 * LeastLengthSum differ in weights and wording and share Optimise, which hands the free nodes and
 * the sorted weights to PlaceWords. CheckFanoTable and DecodeBits accept broken tables, since the
 * breaches or the number of readings are themselves the answer. A refusal returns before Solved is
 * set.
 */
#include "huffman/core/fano_tasks.h"

#include "common/core/plural.h"
#include "common/core/translate.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

const char* const kContext = "FanoTexts";

std::string Tr(const char* text) { return ZqTr(kContext, text); }

// Takes the letter's first entry that has a word, so an entry without one does not hide a later
// one. The pointer leads into the table and holds only while the table is unchanged.
const std::string* WordOf(const FanoTable& table, char32_t letter)
{
    for (const FanoEntry& entry : table)
        if (entry.Letter == letter && !entry.Word.empty())
            return &entry.Word;
    return nullptr;
}

std::string Joined(const std::vector<std::string>& parts, const char* separator = ", ")
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += separator;
        out += parts[i];
    }
    return out;
}

std::string NoRoomText(char32_t letter)
{
    return ZqArg(ZqTr("FanoTexts", "Нет ответа — для буквы %1 не осталось свободного места: все ветви заняты."), LetterText(letter));
}

// A table that breaks its condition has no answer; the first breach says why.
std::optional<std::string> BrokenTableText(const FanoTask& task)
{
    const std::vector<FanoBreach> breaches = FanoBreaches(task.Table, task.Condition);
    if (breaches.empty())
        return std::nullopt;
    const char* text = task.Condition == FanoCondition::Direct
                           ? ZQ_TRANSLATE_NOOP("FanoTexts", "Нет ответа — таблица кодов нарушает условие Фано: %1.")
                           : ZQ_TRANSLATE_NOOP("FanoTexts", "Нет ответа — таблица кодов нарушает обратное условие Фано: %1.");
    return ZqArg(Tr(text), BreachText(task.Table, breaches.front(), task.Condition));
}

void TellFixedCodes(const FanoTask& task, std::vector<std::string>& lines)
{
    std::vector<std::string> codes;
    for (const FanoEntry& entry : task.Table)
        if (!entry.Word.empty())
            codes.push_back(LetterText(entry.Letter) + "=" + entry.Word);
    if (codes.empty())
        lines.push_back(ZqTr("FanoTexts", "Заданных кодов нет: всё дерево свободно."));
    else
        lines.push_back(ZqArg(ZqTr("FanoTexts", "Заданы коды: %1."), Joined(codes)));
    if (task.Condition == FanoCondition::Reverse)
        lines.push_back(ZqTr("FanoTexts", "Условие обратное (ни одно слово не является концом другого): дерево строим по словам, "
                           "прочитанным справа налево, и в конце переворачиваем найденные слова."));
}

// The root alone means that no word is fixed, which TellFixedCodes has already said. At most 20
// nodes are listed, in oriented form; further ones show as an ellipsis.
void TellFreeNodes(const std::vector<std::string>& free, std::vector<std::string>& lines)
{
    if (free.size() == 1 && free.front().empty())
        return;
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < free.size() && i < 20; ++i)
        shown.push_back(free[i]);
    std::string list = Joined(shown);
    if (free.size() > shown.size())
        list += ", …";
    lines.push_back(ZqArg(ZqTr("FanoTexts", "Свободные вершины дерева (места для новых слов): %1."), list));
}

std::string LettersText(const std::u32string& letters)
{
    std::vector<std::string> parts;
    for (const char32_t letter : letters)
        parts.push_back(LetterText(letter));
    return Joined(parts);
}

// The letters of the alphabet without a code, in alphabet order.
std::u32string LettersWithoutCode(const FanoTask& task, const std::u32string& alphabet)
{
    std::u32string letters;
    for (const char32_t letter : alphabet)
        if (WordOf(task.Table, letter) == nullptr)
            letters.push_back(letter);
    return letters;
}

// Tasks 2 and 3: weights by letter of the alphabet; fixed words cost their weight times their
// length, the others are placed by PlaceWords.
FanoAnswer Optimise(const FanoTask& task, const std::u32string& alphabet, const std::vector<std::int64_t>& weights,
                    bool message)
{
    // weights[i] belongs to alphabet[i], so both must have the same length. The message flag
    // changes wording and unit, not the calculation.
    FanoAnswer answer;
    if (const std::optional<std::string> broken = BrokenTableText(task)) {
        answer.Refusal = *broken;
        return answer;
    }
    std::vector<std::string>& lines = answer.Explanation;
    TellFixedCodes(task, lines);
    std::int64_t fixedCost = 0;
    std::vector<std::size_t> open;  // positions in alphabet of letters without a code
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        // Fixed words take no part in the choice, so their cost is a constant added at the end:
        // weight 3 and the word 01 add 6.
        if (const std::string* word = WordOf(task.Table, alphabet[i]))
            fixedCost += weights[i] * static_cast<std::int64_t>(word->size());
        else
            open.push_back(i);
    }
    const auto costText = [&](std::int64_t value) {
        return message ? PluralCount(value, PluralUnit::Bit) : std::to_string(value);
    };
    if (!open.empty()) {
        const std::vector<std::string> free = FreeNodes(task.Table, task.Condition);
        if (free.empty()) {
            // No free node means that the fixed words fill the tree, as 0, 10, 11 do. The lines
            // already written are dropped, so a refusal carries no half-told solution.
            answer.Explanation.clear();
            answer.Refusal = NoRoomText(alphabet[open.front()]);
            return answer;
        }
        TellFreeNodes(free, lines);
        // Heaviest first; equal weights in the order of the alphabet.
        std::stable_sort(open.begin(), open.end(), [&](std::size_t a, std::size_t b) { return weights[a] > weights[b]; });
        // PlaceWords gives word k to ordered[k], with lengths that never decrease. Its cost is the
        // least only in this order: a heavy letter behind a light one could not get the shorter
        // word.
        std::vector<std::int64_t> ordered;
        std::vector<std::string> needing;
        for (const std::size_t i : open) {
            ordered.push_back(weights[i]);
            needing.push_back(message ? LetterText(alphabet[i]) + " (" + std::to_string(weights[i]) + ")"
                                      : LetterText(alphabet[i]));
        }
        lines.push_back(ZqArg((message ? ZqTr("FanoTexts", "Коды нужны буквам (в скобках — сколько раз буква встречается в сообщении): %1."
                                         )
 : ZqTr("FanoTexts", "Коды нужны буквам: %1.")),
                              Joined(needing)));
        const FanoPlacement placement = PlaceWords(free, ordered);
        std::vector<std::pair<std::size_t, std::string>> chosen;
        std::vector<std::string> shown;
        for (std::size_t k = 0; k < open.size(); ++k) {
            // PlaceWords returns oriented words, and turning them once more gives the written
            // form: under the reverse condition node 10 becomes the word 01.
            const std::string word = OrientedWord(placement.Words[k], task.Condition);
            chosen.emplace_back(open[k], word);
            shown.push_back(LetterText(alphabet[open[k]]) + "=" + word);
        }
        lines.push_back((message ? ZqTr("FanoTexts", "Чем чаще буква встречается, тем короче её слово. Длины подобраны по уровням дерева "
                                     "так, чтобы сообщение вышло самым коротким: на каждом уровне часть свободных вершин "
                                     "отдаётся самым частым из оставшихся букв, остальные делятся на два уровнем ниже."
                                   )
 : ZqTr("FanoTexts", "Длины подобраны по уровням дерева так, чтобы их сумма была наименьшей: на каждом уровне "
                                     "часть свободных вершин отдаётся буквам, остальные делятся на два уровнем ниже.")));
        lines.push_back(ZqArg(ZqTr("FanoTexts", "Выбранные коды: %1."), Joined(shown)));
        // Goes back from weight order to alphabet order. Positions are distinct, so the words
        // never decide a comparison. Chosen receives the new words alone, not the fixed ones.
        std::sort(chosen.begin(), chosen.end());
        for (const auto& [position, word] : chosen)
            answer.Chosen.push_back({alphabet[position], word});
        lines.push_back(ZqArg(ZqArg(ZqArg((message ? ZqTr("FanoTexts", "Итого: %1 (буквы с заданными кодами) + %2 (новые коды) = %3."
                                                     )
 : ZqTr("FanoTexts", "Итого: %1 (заданные коды) + %2 (новые коды) = %3.")),
                                          std::to_string(fixedCost)),
                                    std::to_string(placement.Cost)),
                              costText(fixedCost + placement.Cost)));
        answer.Answer = costText(fixedCost + placement.Cost);
    } else {
        lines.push_back(ZqTr("FanoTexts", "Коды есть у всех букв: выбирать нечего."));
        answer.Answer = costText(fixedCost);
    }
    answer.Solved = true;
    return answer;
}

} // namespace

// Keeps the order of first appearance and drops repeats: a table of b, a with the message abc
// gives b, a, c. The order matters beyond display, since Optimise settles equal weights by it.
std::u32string FanoAlphabet(const FanoTask& task, const std::u32string& message)
{
    std::u32string alphabet;
    const auto add = [&](char32_t letter) {
        if (alphabet.find(letter) == std::u32string::npos)
            alphabet.push_back(letter);
    };
    for (const FanoEntry& entry : task.Table)
        add(entry.Letter);
    for (const char32_t letter : task.Letters)
        add(letter);
    for (const char32_t letter : message)
        add(letter);
    return alphabet;
}

std::string BreachText(const FanoTable& table, const FanoBreach& breach, FanoCondition condition)
{
    const FanoEntry& a = table[breach.Short];
    const FanoEntry& b = table[breach.Long];
    if (breach.Type == FanoBreach::Kind::Repeat)
        return ZqArg(ZqArg(ZqArg(ZqTr("FanoTexts", "у букв %1 и %2 один и тот же код %3"), LetterText(a.Letter)), LetterText(b.Letter)), a.Word);
    const char* text = condition == FanoCondition::Direct ? ZQ_TRANSLATE_NOOP("FanoTexts", "код %1 буквы %2 — начало кода %3 буквы %4")
                                                          : ZQ_TRANSLATE_NOOP("FanoTexts", "код %1 буквы %2 — конец кода %3 буквы %4");
    return ZqArg(ZqArg(ZqArg(ZqArg(Tr(text), a.Word), LetterText(a.Letter)), b.Word), LetterText(b.Letter));
}

std::string AnswerLine(const FanoAnswer& answer)
{
    return ZqArg(ZqTr("FanoTexts", "Ответ: %1"), answer.Answer);
}

// Tells every breach, not just the first, and goes on to the sum and the missing letters even when
// the condition fails. Solved is set either way, because "no" answers the question too.
FanoAnswer CheckFanoTable(const FanoTask& task)
{
    FanoAnswer answer;
    const std::vector<FanoBreach> breaches = FanoBreaches(task.Table, task.Condition);
    for (const FanoBreach& breach : breaches) {
        answer.Explanation.push_back(ZqArg(ZqTr("FanoTexts", "Нарушение: %1."), BreachText(task.Table, breach, task.Condition)));
    }
    if (breaches.empty())
        answer.Explanation.push_back(Tr(task.Condition == FanoCondition::Direct
                                            ? ZQ_TRANSLATE_NOOP("FanoTexts", "Ни одно слово не является началом другого, повторов нет: условие Фано выполнено.")
                                            : ZQ_TRANSLATE_NOOP("FanoTexts", "Ни одно слово не является концом другого, повторов нет: обратное условие Фано выполнено.")));
    else
        answer.Explanation.push_back(ZqTr("FanoTexts", "Условие нарушено."));
    // The verdict rests on the breaches and not on this sum, which can stay below 1 for a broken
    // table: 0 and 01 give 3/4.
    const KraftSum sum = KraftSumOf(task.Table);
    answer.Explanation.push_back(ZqArg(ZqTr("FanoTexts", "Сумма 2^(−длина) по всем словам равна %1: у любого префиксного кода она не больше 1, "
                                          "а равна 1, когда свободных вершин не осталось."),
                                       sum.Text()));
    const std::u32string missing = LettersWithoutCode(task, FanoAlphabet(task));
    if (!missing.empty())
        answer.Explanation.push_back(ZqArg(ZqTr("FanoTexts", "Без кода пока: %1."), LettersText(missing)));
    answer.Answer = Tr(breaches.empty() ? ZQ_TRANSLATE_NOOP("FanoTexts", "да") : ZQ_TRANSLATE_NOOP("FanoTexts", "нет"));
    answer.Solved = true;
    return answer;
}

// Finds the length first, then the smallest word of that length. The other letters without a code
// get no words here; they only require that some free place survives. One is enough for any number
// of them, because it can be split further.
FanoAnswer ShortestWord(const FanoTask& task, char32_t letter)
{
    FanoAnswer answer;
    if (const std::optional<std::string> broken = BrokenTableText(task)) {
        answer.Refusal = *broken;
        return answer;
    }
    const std::vector<std::string> free = FreeNodes(task.Table, task.Condition);
    if (free.empty()) {
        answer.Refusal = NoRoomText(letter);
        return answer;
    }
    std::u32string others = LettersWithoutCode(task, FanoAlphabet(task, std::u32string(1, letter)));
    others.erase(std::remove(others.begin(), others.end(), letter), others.end());
    std::vector<std::string>& lines = answer.Explanation;
    TellFixedCodes(task, lines);
    TellFreeNodes(free, lines);

    // The shallowest free place gives the shortest word (the root is no word: at least 1).
    const std::size_t shallowest = std::max<std::size_t>(free.front().size(), 1);
    std::size_t length = shallowest;
    if (!others.empty()) {
        const std::string needText =
            others.size() == 1
                ? ZqTr("FanoTexts", "Кроме буквы %1 код ещё нужен букве %2: после выбора должно остаться свободное место "
                                    "(сумма 2^(−длина) меньше 1).")
                : ZqTr("FanoTexts", "Кроме буквы %1 код ещё нужен буквам %2: после выбора должно остаться свободное место "
                                    "(сумма 2^(−длина) меньше 1).");
        lines.push_back(ZqArg(ZqArg(needText, LetterText(letter)), LettersText(others)));
        // Room stays while the free places hold more than the word takes: sum 2^-depth > 2^-length.
        const auto roomLeft = [&](std::size_t wordLength) {
            // Sizes are counted in units of 2^-exponent. The free nodes are sorted by depth, so
            // back() is the deepest and no subtraction below wraps. With the single node 10 and
            // length 2 the space is 1 and the word takes 1, so no room stays; length 3 gives 2
            // against 1.
            const std::size_t exponent = std::max(free.back().size(), wordLength);
            BigNatural space;
            for (const std::string& node : free)
                space += BigNatural::PowerOfTwo(exponent - node.size());
            return space > BigNatural::PowerOfTwo(exponent - wordLength);
        };
        // Goes at most one level down, since there the shallowest node alone is worth twice the
        // word. The step is taken only when a single free place exists.
        while (!roomLeft(length))
            ++length;
    }
    std::string best;
    // Zeros are the smallest filling below a node, also under the reverse condition, where they
    // land in front: node 1 at length 3 becomes 100, then 001. The candidates share one length, so
    // comparing strings compares binary numbers. Nodes come by depth, so the first one that is too
    // deep ends the search.
    for (const std::string& node : free) {
        if (node.size() > length)
            break;
        const std::string word = OrientedWord(node + std::string(length - node.size(), '0'), task.Condition);
        if (best.empty() || word < best)
            best = word;
    }
    if (length > shallowest)
        lines.push_back(ZqArg(ZqArg(ZqTr("FanoTexts", "Свободная вершина длины %1 — последнее свободное место: заняв её целиком, мы не оставим "
                                       "места другим буквам. Поэтому слово берём на уровень глубже, длины %2, а его соседняя "
                                       "вершина остаётся свободной."),
                                    std::to_string(shallowest)),
                              std::to_string(length)));
    lines.push_back(ZqArg(ZqArg(ZqTr("FanoTexts", "Самые короткие подходящие слова имеют длину %1; наименьшее из них как двоичное число — %2."),
                                std::to_string(length)),
                          best));
    answer.Answer = best;
    answer.Chosen.push_back({letter, best});
    answer.Solved = true;
    return answer;
}

// A weight is the number of times a letter occurs, which makes the cost the message length in
// bits. Letters of the table or task that the message lacks weigh 0: they cost nothing, yet those
// without a code still get words and take up room.
FanoAnswer FewestMessageBits(const FanoTask& task, const std::u32string& message)
{
    const std::u32string alphabet = FanoAlphabet(task, message);
    std::vector<std::int64_t> weights(alphabet.size(), 0);
    for (const char32_t letter : message)
        ++weights[alphabet.find(letter)];
    return Optimise(task, alphabet, weights, true);
}

// With every weight 1 the cost is the plain sum of lengths, fixed words included. All new letters
// tie, so an earlier one never gets a longer word than a later one.
FanoAnswer LeastLengthSum(const FanoTask& task)
{
    const std::u32string alphabet = FanoAlphabet(task);
    return Optimise(task, alphabet, std::vector<std::int64_t>(alphabet.size(), 1), false);
}

// The table is not checked for breaches, as ambiguous readings are what gets counted. With A=0,
// B=00 and bits 00 the answer is "2 — AA, B". A count of 0 is a valid answer as well.
FanoAnswer DecodeBits(const FanoTable& table, const std::string& bits, std::size_t limit)
{
    FanoAnswer answer;
    const FanoDecodings decodings = DecodeAllWays(table, bits, limit);
    std::vector<std::string> codes;
    for (const FanoEntry& entry : table)
        if (!entry.Word.empty())
            codes.push_back(LetterText(entry.Letter) + "=" + entry.Word);
    answer.Explanation.push_back(ZqArg(ZqTr("FanoTexts", "Кодовые слова: %1."), Joined(codes)));
    answer.Explanation.push_back(ZqTr("FanoTexts", "Строку читаем слева направо: в каждом месте пробуем каждое слово, которое с него "
                                    "начинается; число способов для каждого места считаем с конца строки."));
    const std::string count = decodings.Count.ToString();
    answer.Answer = count;
    if (!decodings.Readings.empty()) {
        std::vector<std::string> readings;
        for (const std::u32string& reading : decodings.Readings)
            readings.push_back(Utf8Of(reading));
        answer.Answer += " \u2014 " + Joined(readings);
        if (decodings.Count > BigNatural(decodings.Readings.size()))
            answer.Explanation.push_back(ZqArg(ZqArg(ZqTr("FanoTexts", "Показаны первые %1 из %2 способов."),
                                                     std::to_string(decodings.Readings.size())),
                                               count));
    } else {
        answer.Explanation.push_back(ZqTr("FanoTexts", "Ни одного способа нет: строку нельзя разбить на кодовые слова."));
    }
    answer.Solved = true;
    return answer;
}

// Puts each word at or below a free node so that the sum of weight times length is least.
// REQUIRES: weights heaviest first and, if there are any, at least one free node, none above
// another. Going down level by level, it tracks just how many words are placed and how many nodes
// are at hand, since the cost does not depend on which nodes they are. Lengths are settled first,
// actual words last. The root alone with weights 2, 1, 1 gives lengths 1, 2, 2, cost 6 and words
// 0, 10, 11.
FanoPlacement PlaceWords(const std::vector<std::string>& freeNodes, const std::vector<std::int64_t>& weights)
{
    FanoPlacement placement;
    const std::size_t n = weights.size();
    if (n == 0)
        return placement;
    std::size_t deepest = 0;
    for (const std::string& node : freeNodes)
        deepest = std::max(deepest, node.size());
    // No word need lie deeper than n levels below the deepest free place.
    const std::size_t bottom = deepest + n;
    std::vector<std::size_t> freeAt(bottom + 1, 0);  // at most n of them count
    for (const std::string& node : freeNodes)
        freeAt[node.size()] = std::min(freeAt[node.size()] + 1, n);

    // States (i words placed, c nodes at hand, c <= n - i) packed as a triangle.
    const auto at = [n](std::size_t i, std::size_t c) { return i * (n + 1) - i * (i - 1) / 2 + c; };
    // Row i holds c from 0 to n - i. For n = 2 the rows start at 0, 3 and 5, which makes 3 * 4 / 2
    // = 6 states.
    const std::size_t states = (n + 1) * (n + 2) / 2;
    constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();
    // Here f is the least cost on arrival at a depth, and g the cost after words have been placed
    // there. Both are overwritten at each level, so placed and came keep one layer per depth for
    // the way back.
    std::vector<std::int64_t> f(states, kNone);
    std::vector<std::int64_t> g(states);
    std::vector<std::uint8_t> placed((bottom + 1) * states, 0);
    std::vector<std::uint16_t> came((bottom + 1) * states, 0);  // the c a state came down from
    f[at(0, std::min(freeAt[0], n))] = 0;
    std::int64_t best = kNone;
    std::size_t bestDepth = 0;
    for (std::size_t depth = 0; depth <= bottom; ++depth) {
        g = f;
        std::uint8_t* placedHere = placed.data() + depth * states;
        // Word i (1-based) at this depth: from (i - 1, c + 1) at the same depth.
        if (depth > 0) {
            // Depth 0 is left out because the root would be an empty word. Rows must go upwards in
            // i: each reads the finished row before it, which lets several words land on one
            // level.
            for (std::size_t i = 1; i <= n; ++i) {
                for (std::size_t c = 0; c + i <= n; ++c) {
                    const std::int64_t from = g[at(i - 1, c + 1)];
                    // An unreachable state holds the largest int64, and adding a cost to it would
                    // overflow.
                    if (from == kNone)
                        continue;
                    const std::int64_t cost = from + static_cast<std::int64_t>(depth) * weights[i - 1];
                    // On a tie the state that came from above stays, with its mark at 0. For
                    // weights 2, 1, 1 at depth 1, state (0, 2) costs 0, (1, 1) costs 2 and (2, 0)
                    // costs 3.
                    if (cost < g[at(i, c)]) {
                        g[at(i, c)] = cost;
                        placedHere[at(i, c)] = 1;
                    }
                }
            }
        }
        // States with all n words are not carried down, so a finite value here means that word n
        // lies at this very depth. A tie keeps the shallower depth.
        if (g[at(n, 0)] < best) {
            best = g[at(n, 0)];
            bestDepth = depth;
        }
        if (depth == bottom)
            break;
        // Down a level: every node left splits in two, and the free places there join them.
        std::fill(f.begin(), f.end(), kNone);
        std::uint16_t* cameHere = came.data() + (depth + 1) * states;
        // States with c = 0 go down too, because deeper free places may still supply nodes.
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t c = 0; c + i <= n; ++c) {
                const std::int64_t cost = g[at(i, c)];
                if (cost == kNone)
                    continue;
                // Nodes beyond the number of words left are of no use, hence the cap. From (1, 1)
                // with n = 3 and no free places below, min(2 * 1 + 0, 2) leaves 2 nodes at depth
                // 2.
                const std::size_t next = std::min(2 * c + freeAt[depth + 1], n - i);
                if (cost < f[at(i, next)]) {
                    f[at(i, next)] = cost;
                    cameHere[at(i, next)] = static_cast<std::uint16_t>(c);
                }
            }
        }
    }
    placement.Cost = best;

    // The way back gives each word's length; lengths never decrease along the order.
    std::vector<std::size_t> lengths(n, 0);
    std::size_t i = n;
    std::size_t c = 0;
    // Undoes the steps from (n, 0): a mark takes word i back and returns its node to c, and once
    // no mark is left came gives the c of the level above. For weights 2, 1, 1 depth 2 takes back
    // words 3 and 2 and reaches (1, 2), came gives c = 1, and depth 1 takes back word 1.
    for (std::size_t depth = bestDepth;; --depth) {
        while (i > 0 && placed[depth * states + at(i, c)] != 0) {
            lengths[i - 1] = depth;
            --i;
            ++c;
        }
        if (depth == 0 || i == 0)
            break;
        c = came[depth * states + at(i, c)];
    }

    // The words: at every depth the smallest nodes at hand go to the words of that length in
    // order; the rest split further.
    placement.Words.assign(n, std::string());
    std::vector<std::string> hand;
    std::size_t next = 0;
    for (std::size_t depth = 0; depth <= bestDepth && next < n; ++depth) {
        std::vector<std::string> level;
        for (const std::string& node : hand) {
            level.push_back(node + '0');
            level.push_back(node + '1');
        }
        for (const std::string& node : freeNodes)
            if (node.size() == depth)
                level.push_back(node);
        std::sort(level.begin(), level.end());
        // This is the same cap as in the table of states, so level has as many nodes as the chosen
        // path counted, and level[used] exists for each word of this length.
        if (level.size() > n - next)
            level.resize(n - next);
        std::size_t used = 0;
        while (depth > 0 && next < n && lengths[next] == depth)
            placement.Words[next++] = level[used++];
        // Unused nodes pass to the next depth. For weights 2, 1, 1 depth 1 uses 0 and leaves 1,
        // which splits into 10 and 11 for the last two words.
        hand.assign(level.begin() + static_cast<std::ptrdiff_t>(used), level.end());
    }
    return placement;
}
