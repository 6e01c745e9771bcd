// The Fano-condition workshop's solver: worked exam-style tasks with their answers under both
// conditions, the check's messages, decodings, and brute force over small tables agreeing
// with the fast methods.
#include "huffman/core/fano_tasks.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/core/prefix_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Cond = FanoCondition;

// "А=01,Б=100" (UTF-8 letters) as a table.
FanoTable TableOf(std::u32string_view letters, std::initializer_list<const char*> words)
{
    // A letter past the end of the words gets an empty word, which is how these tests write a
    // letter without a code. Words past the last letter are dropped.
    FanoTable table;
    auto word = words.begin();
    for (const char32_t letter : letters)
        table.push_back({letter, word != words.end() ? std::string(*word++) : std::string()});
    return table;
}

// The two ways to leave a letter open meet here: a table row with an empty word, or a letter
// listed in letters.
FanoTask TaskOf(Cond condition, FanoTable table, std::u32string letters = {})
{
    return FanoTask{condition, std::move(table), std::move(letters)};
}

// Reverses every word: a table under the reverse condition that mirrors one under the direct.
FanoTable Mirrored(FanoTable table)
{
    // The parameter is a copy, so WorkedTasks can use the same table both plain and mirrored. A
    // word that starts another before reversing ends it afterwards: 0 and 01 become 0 and 10.
    for (FanoEntry& entry : table)
        std::reverse(entry.Word.begin(), entry.Word.end());
    return table;
}

// One row of the worked tasks. kind picks the solver in Solve, letters are the open letters
// besides the table, and name only labels failures.
struct WorkedTask {
    const char* name;
    Cond condition;
    FanoTable table;
    std::u32string letters;
    enum { Shortest, Message, Sum } kind;
    std::u32string data;  // the letter for Shortest, the message for Message
    std::string answer;
};

std::vector<WorkedTask> WorkedTasks()
{
    // These words leave a single free place, 11. In НОВЫЙГОД the fixed letters Н, О, О, Ы cost 2 +
    // 3 + 3 + 2 = 10 digits; the four others share 11 with 4 digits each, so the answer is 10 + 16
    // = 26.
    const FanoTable novy = TableOf(U"НЫАО", {"00", "01", "100", "101"});
    // Only 10 is free. A lone R takes it whole, but with T still waiting R must go down to 100 and
    // leave 101, so the sum is 2 + 2 + 2 + 3 + 3 = 12.
    const FanoTable spo = TableOf(U"SPO", {"00", "01", "11"});
    // Only 100 is free, and two open letters have to split it into 1000 and 1001: 2 + 3 + 1 + 4 +
    // 4 = 14.
    const FanoTable abv = TableOf(U"АБВ", {"11", "101", "0"});
    // The answers are compared as whole text, so the Russian noun form counts too: 4 and 23 take
    // "бита", 6 and 26 take "битов". The single letter of aaaa still costs 1 digit each time,
    // never 0.
    return {
        {"message_with_four_fixed", Cond::Direct, novy, U"", WorkedTask::Message, U"НОВЫЙГОД", "26 битов"},
        {"message_reverse", Cond::Reverse, Mirrored(novy), U"", WorkedTask::Message, U"НОВЫЙГОД", "26 битов"},
        {"shortest_leaving_room", Cond::Direct, spo, U"RT", WorkedTask::Shortest, U"R", "100"},
        {"shortest_last_letter", Cond::Direct, spo, U"R", WorkedTask::Shortest, U"R", "10"},
        // Reversed, the free place 10 of the mirrored tree is written 01; below it 100 as 001.
        {"shortest_reverse_leaving_room", Cond::Reverse, Mirrored(spo), U"RT", WorkedTask::Shortest, U"R", "001"},
        {"shortest_reverse_last_letter", Cond::Reverse, Mirrored(spo), U"R", WorkedTask::Shortest, U"R", "01"},
        // The free places 01 and 10 of the mirrored tree are written 10 and 01: the smaller
        // as written wins.
        {"shortest_reverse_written_order", Cond::Reverse, TableOf(U"AB", {"00", "11"}), U"", WorkedTask::Shortest, U"C", "01"},
        {"sum_two_below_one_place", Cond::Direct, spo, U"RT", WorkedTask::Sum, U"", "12"},
        {"sum_exam_abv", Cond::Direct, abv, U"ГД", WorkedTask::Sum, U"", "14"},
        {"shortest_exam_abv", Cond::Direct, abv, U"Д", WorkedTask::Shortest, U"Г", "1000"},
        {"sum_five_free_letters", Cond::Direct, {}, U"АБВГД", WorkedTask::Sum, U"", "12"},
        {"sum_four_free_letters", Cond::Direct, {}, U"АБВГ", WorkedTask::Sum, U"", "8"},
        {"message_one_letter", Cond::Direct, {}, U"", WorkedTask::Message, U"aaaa", "4 бита"},
        {"message_abracadabra", Cond::Direct, {}, U"", WorkedTask::Message, U"abracadabra", "23 бита"},
        // A letter outside the message still takes a place: a and b cannot both have 1 digit.
        {"message_with_silent_letter", Cond::Direct, {}, U"c", WorkedTask::Message, U"aabb", "6 битов"},
        {"shortest_empty_table", Cond::Direct, {}, U"Б", WorkedTask::Shortest, U"А", "0"},
    };
}

FanoAnswer Solve(const WorkedTask& t)
{
    const FanoTask task = TaskOf(t.condition, t.table, t.letters);
    switch (t.kind) {
    case WorkedTask::Shortest:
        // A Shortest row must carry its letter first in data; anything after it is ignored.
        return ShortestWord(task, t.data[0]);
    case WorkedTask::Message:
        return FewestMessageBits(task, t.data);
    case WorkedTask::Sum:
        return LeastLengthSum(task);
    }
    // Reached only if kind holds none of the three enumerators, since each case above returns.
    return {};
}

TEST(FanoTasks, WorkedExamplesGiveTheirAnswers)
{
    for (const WorkedTask& t : WorkedTasks()) {
        const FanoAnswer answer = Solve(t);
        // A refusal ends the test here with its reason, before the answer and chosen words of an
        // unsolved task are looked at.
        ASSERT_TRUE(answer.Solved) << t.name << ": " << answer.Refusal;
        EXPECT_EQ(answer.Answer, t.answer) << t.name;
        EXPECT_EQ(AnswerLine(answer), "Ответ: " + t.answer) << t.name;
        // The chosen words keep the condition together with the table.
        FanoTable all = t.table;
        // Chosen is joined to the fixed table because a new word could fit the other new words and
        // still clash with a fixed one.
        all.insert(all.end(), answer.Chosen.begin(), answer.Chosen.end());
        EXPECT_TRUE(FanoBreaches(all, t.condition).empty()) << t.name;
    }
}

TEST(FanoTasks, MessageTaskFillsEveryLetterInAlphabetOrder)
{
    // Н, Ы and О already have codes, so only В, Й, Г and Д need words, all below the free place
    // 11. The whole vector is compared, so the order of its entries counts as well: the letters
    // stand as they first occur in the message.
    const FanoAnswer answer = FewestMessageBits(TaskOf(Cond::Direct, TableOf(U"НЫАО", {"00", "01", "100", "101"})), U"НОВЫЙГОД");
    // Equal counts take the places in the order of the alphabet.
    EXPECT_EQ(answer.Chosen, (FanoTable{{U'В', "1100"}, {U'Й', "1101"}, {U'Г', "1110"}, {U'Д', "1111"}}));
}

// A task that must be refused, with the exact sentence expected. letter is the one asked for, and
// the sentence may name it.
struct Refused {
    const char* name;
    FanoTask task;
    char32_t letter;
    std::string refusal;
};

TEST(FanoTasks, TasksWithoutAnswerSayWhy)
{
    // Both broken tables still have a free place (1 under the direct condition, 0 under the
    // reverse one after mirroring), so their refusal comes from the breach and not from a lack of
    // room.
    const std::vector<Refused> cases = {
        {"full_tree", TaskOf(Cond::Direct, TableOf(U"AB", {"0", "1"})), U'C',
         "Нет ответа — для буквы C не осталось свободного места: все ветви заняты."},
        {"broken_direct", TaskOf(Cond::Direct, TableOf(U"АБ", {"0", "01"})), U'В',
         "Нет ответа — таблица кодов нарушает условие Фано: код 0 буквы А — начало кода 01 буквы Б."},
        {"broken_reverse", TaskOf(Cond::Reverse, TableOf(U"АБ", {"1", "01"})), U'В',
         "Нет ответа — таблица кодов нарушает обратное условие Фано: код 1 буквы А — конец кода 01 буквы Б."},
    };
    for (const Refused& c : cases) {
        // Both solvers must refuse in the same words. ShortestWord gets the letter as an argument,
        // while LeastLengthSum gets it as the only open letter of a task rebuilt from the same
        // condition and table.
        for (const FanoAnswer& answer : {ShortestWord(c.task, c.letter), LeastLengthSum(FanoTask{c.task.Condition, c.task.Table, std::u32string(1, c.letter)})}) {
            EXPECT_FALSE(answer.Solved) << c.name;
            EXPECT_EQ(answer.Refusal, c.refusal) << c.name;
        }
    }
}

TEST(FanoCheck, NamesEveryBreach)
{
    struct Case {
        Cond condition;
        FanoTable table;
        std::string answer;
        std::vector<std::string> breaches;
    };
    // Each pair is named once, including a pair of equal words. The chain 0, 01, 011, 0111 gives 4
    // * 3 / 2 = 6 breaches, since each word starts all the longer ones. The words 1, 10, 00 pass
    // the reverse check although 1 starts 10.
    const std::vector<Case> cases = {
        {Cond::Direct, TableOf(U"АБВ", {"1", "01", "010"}), "нет", {"код 01 буквы Б — начало кода 010 буквы В"}},
        {Cond::Direct, TableOf(U"АБВ", {"01", "01", "1"}), "нет", {"у букв А и Б один и тот же код 01"}},
        {Cond::Reverse, TableOf(U"АБВ", {"1", "01", "00"}), "нет", {"код 1 буквы А — конец кода 01 буквы Б"}},
        {Cond::Reverse, TableOf(U"АБВ", {"1", "10", "00"}), "да", {}},
        {Cond::Direct, TableOf(U"АБВ", {"0", "10", "11"}), "да", {}},
        {Cond::Direct, TableOf(U"АБВГ", {"0", "01", "011", "0111"}), "нет",
         {"код 0 буквы А — начало кода 01 буквы Б", "код 0 буквы А — начало кода 011 буквы В",
          "код 0 буквы А — начало кода 0111 буквы Г", "код 01 буквы Б — начало кода 011 буквы В",
          "код 01 буквы Б — начало кода 0111 буквы Г", "код 011 буквы В — начало кода 0111 буквы Г"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> named;
        for (const FanoBreach& breach : FanoBreaches(c.table, c.condition))
            named.push_back(BreachText(c.table, breach, c.condition));
        // Vector comparison fixes the order of the breaches too: by the first letter's row, then
        // by the second's.
        EXPECT_EQ(named, c.breaches);
        const FanoAnswer answer = CheckFanoTable(TaskOf(c.condition, c.table));
        EXPECT_EQ(answer.Answer, c.answer);
        // The explanation is searched and not compared whole, so it may hold other lines around
        // the breaches.
        for (const std::string& breach : c.breaches)
            EXPECT_NE(std::find(answer.Explanation.begin(), answer.Explanation.end(), "Нарушение: " + breach + "."),
                      answer.Explanation.end());
    }
}

TEST(FanoCheck, KraftSumIsAnExactFraction)
{
    struct Case {
        FanoTable table;
        std::string text;
        int againstOne;
    };
    // The sum adds 1/2^length for each word and does not look at breaches: two equal words 0 still
    // give 1. The words 0, 1, 11 give 1/2 + 1/2 + 1/4 = 5/4. With a word of 70 digits the sum is
    // (2^69 + 1) / 2^70, whose terms do not fit in 64 bits.
    const std::vector<Case> cases = {
        {{}, "0", -1},
        {TableOf(U"AB", {"0", "1"}), "1", 0},
        {TableOf(U"НЫАО", {"00", "01", "100", "101"}), "3/4", -1},
        {TableOf(U"AB", {"0", "0"}), "1", 0},
        {TableOf(U"ABC", {"0", "1", "11"}), "5/4", 1},
        {TableOf(U"AB", {"0", std::string(70, '1').c_str()}), "590295810358705651713/1180591620717411303424", -1},
    };
    for (const Case& c : cases) {
        const KraftSum sum = KraftSumOf(c.table);
        EXPECT_EQ(sum.Text(), c.text);
        // Compared with the exact values -1, 0 and 1, so a result that merely has the right sign
        // would fail.
        EXPECT_EQ(sum.CompareWithOne(), c.againstOne) << c.text;
    }
}

TEST(FanoDecode, CountsAndListsEveryReading)
{
    struct Case {
        FanoTable table;
        std::string bits;
        std::string answer;
    };
    // With 0, 01, 10 the bits 010 split as 0|10 (АВ) or 01|0 (БА). No reading at all gives a bare
    // "0" without a dash. An empty word takes no part in the readings, so the empty string has
    // exactly one reading, the empty one.
    const std::vector<Case> cases = {
        {TableOf(U"АБВ", {"0", "01", "10"}), "010", "2 — АВ, БА"},
        {TableOf(U"НЫ", {"00", "01"}), "0001", "1 — НЫ"},
        {TableOf(U"A", {"00"}), "0", "0"},
        {TableOf(U"AB", {"0", "0"}), "00", "4 — AA, AB, BA, BB"},
        {TableOf(U"AB", {"1", ""}), "", "1 — "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeBits(c.table, c.bits).Answer, c.answer) << c.bits;
}

TEST(FanoDecode, CountPastSixtyFourBitsStaysExact)
{
    // 0 and 00 read a run of n zeros in Fibonacci(n + 1) ways.
    const FanoAnswer answer = DecodeBits(TableOf(U"AB", {"0", "00"}), std::string(100, '0'));
    // The count is the text before the first space. This one is about 5.7e20, past the 1.8e19 that
    // an unsigned 64-bit number can hold. For a run of 2 zeros the same rule gives 2: 0|0 and 00.
    EXPECT_EQ(answer.Answer.substr(0, answer.Answer.find(' ')), "573147844013817084101");
    // The list of readings stops at 100 while the count above goes on.
    EXPECT_EQ(DecodeAllWays(TableOf(U"AB", {"0", "00"}), std::string(100, '0')).Readings.size(), 100U);
}

TEST(FanoTasks, WithoutFixedCodesTheMessageTakesHuffmansBits)
{
    // The fixed seed makes every run draw the same texts, so a failing one can be repeated.
    std::mt19937 random(20240611);
    for (int round = 0; round < 200; ++round) {
        std::string text(1 + random() % 60, 'a');
        // 1 to 12 different letters may be drawn, so texts of one repeated letter are covered too.
        const int letters = 1 + static_cast<int>(random() % 12);
        for (char& c : text)
            c = static_cast<char>('a' + random() % letters);
        PrefixCoderState state;
        BuildCodes(state, std::string_view(text), kMethodHuffman);
        std::size_t huffman = 0;
        // Adding the code length at each occurrence gives the packed length in bits. The cast
        // keeps the index from going negative where char is signed.
        for (const char c : text)
            huffman += state.CodeTable[static_cast<std::uint8_t>(c)].size();
        // The empty task leaves every letter free, which is what makes Huffman's total the right
        // minimum to compare with. The letters are plain ASCII, so widening each char gives its
        // code point.
        const FanoAnswer answer = FewestMessageBits(FanoTask{}, std::u32string(text.begin(), text.end()));
        EXPECT_EQ(answer.Answer.substr(0, answer.Answer.find(' ')), std::to_string(huffman)) << text;
    }
}

// --- Brute force over small tables -----------------------------------------------------

bool Keeps(const std::vector<std::string>& words, Cond condition)
{
    // Every ordered pair is tried, so each word is tested as the beginning or end of each other
    // one. Equal words count as a hit.
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t k = 0; k < words.size(); ++k) {
            // A word always begins and ends with itself and would otherwise break every table.
            if (i == k)
                continue;
            const std::string& a = words[i];
            const std::string& b = words[k];
            // A longer word cannot stand inside a shorter one; the same pair comes up again with
            // the roles swapped.
            if (a.size() > b.size())
                continue;
            // Under the reverse condition the tail of b is compared: for a = 1 and b = 01 that is
            // the one digit from position 1, a hit.
            const bool hit = condition == Cond::Direct ? b.compare(0, a.size(), a) == 0
                                                       : b.compare(b.size() - a.size(), a.size(), a) == 0;
            if (hit)
                return false;
        }
    return true;
}

// Every word of 1..maxLength digits, shortest first, then by value.
std::vector<std::string> AllWords(std::size_t maxLength)
{
    // The order matters to ShortestWordAgrees, which takes the first word that fits. There are 2 +
    // 4 + 8 = 14 words up to 3 digits and 126 up to 6.
    std::vector<std::string> words;
    for (std::size_t length = 1; length <= maxLength; ++length)
        for (std::uint32_t value = 0; value < (1U << length); ++value) {
            std::string word(length, '0');
            // The lowest bit goes to the last digit, so leading zeros stay: value 1 at length 3 is
            // 001.
            for (std::size_t bit = 0; bit < length; ++bit)
                word[length - 1 - bit] = static_cast<char>('0' + ((value >> bit) & 1U));
            words.push_back(word);
        }
    return words;
}

// The least cost of words for the weights that keep the condition with fixed, over every
// choice of words up to maxLength digits; -1 when none fits.
std::int64_t BruteCost(std::vector<std::string> fixed, const std::vector<std::int64_t>& weights, Cond condition,
                       std::size_t maxLength)
{
    // fixed is the function's own copy and serves as the stack of words tried so far. With no
    // weights the result is 0, as there is nothing to place.
    const std::vector<std::string> all = AllWords(maxLength);
    std::int64_t best = -1;
    std::function<void(std::size_t, std::int64_t)> place = [&](std::size_t k, std::int64_t cost) {
        // Weights are never negative, so a partial cost can only grow and this branch cannot win
        // any more. This check also lets the full assignment below store its cost without
        // comparing.
        if (best >= 0 && cost >= best)
            return;
        if (k == weights.size()) {
            best = cost;
            return;
        }
        for (const std::string& word : all) {
            fixed.push_back(word);
            // The whole set is checked after each word, so a clash cuts off every choice built on
            // it.
            if (Keeps(fixed, condition))
                place(k + 1, cost + weights[k] * static_cast<std::int64_t>(word.size()));
            fixed.pop_back();
        }
    };
    place(0, 0);
    return best;
}

// One random task in two forms: task for the solver, fixed and open for the brute force.
struct SmallTask {
    FanoTask task;
    std::vector<std::string> fixed;  // the table's words
    std::u32string open;             // letters without a code
};

SmallTask RandomSmallTask(std::mt19937& random)
{
    SmallTask small;
    small.task.Condition = random() % 2 == 0 ? Cond::Direct : Cond::Reverse;
    const std::vector<std::string> words = AllWords(3);
    const int fixedCount = static_cast<int>(random() % 4);
    char32_t letter = U'A';
    for (int i = 0; i < fixedCount; ++i) {
        const std::string& word = words[random() % words.size()];
        small.fixed.push_back(word);
        // A word that clashes is dropped and the letter is not used up, so there may be fewer
        // fixed words than drawn. The kept words stand in the same order in fixed and at the head
        // of the table.
        if (!Keeps(small.fixed, small.task.Condition)) {
            small.fixed.pop_back();
            continue;
        }
        small.task.Table.push_back({letter++, word});
    }
    const int openCount = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < openCount; ++i) {
        small.open.push_back(letter);
        // Open letters are spread at random over the two ways of writing them, and the solvers
        // must treat both alike.
        if (random() % 2 == 0)
            small.task.Table.push_back({letter++, ""});
        else
            small.task.Letters.push_back(letter++);
    }
    return small;
}

// Without a space find gives npos and the whole text is read. stoll throws on text without a
// number, so callers first make sure there is an answer.
std::int64_t Number(const std::string& answer) { return std::stoll(answer.substr(0, answer.find(' '))); }

TEST(FanoBruteForce, LeastSumAndFewestBitsAgree)
{
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const SmallTask small = RandomSmallTask(random);
        // LeastLengthSum counts the fixed words as well, while BruteCost prices only the open
        // letters, so their length is added before comparing.
        std::int64_t fixedLength = 0;
        for (const std::string& word : small.fixed)
            fixedLength += static_cast<std::int64_t>(word.size());
        // Weights of 1 turn the cost into a plain sum of lengths. Six digits are enough: a free
        // place lies at most 3 deep, and three letters below it need at most 2 more.
        const std::int64_t brute = BruteCost(small.fixed, std::vector<std::int64_t>(small.open.size(), 1),
                                             small.task.Condition, 6);
        const FanoAnswer sum = LeastLengthSum(small.task);
        ASSERT_EQ(sum.Solved, brute >= 0) << round;
        if (brute >= 0) {
            EXPECT_EQ(Number(sum.Answer), fixedLength + brute) << round;
        }

        // A message over the open letters with random counts (some zero) and one fixed letter.
        std::u32string message;
        std::vector<std::int64_t> weights;
        for (const char32_t letter : small.open) {
            // A count of 0 keeps the letter out of the message, but it stays open and still needs
            // a place of its own.
            weights.push_back(static_cast<std::int64_t>(random() % 4));
            message.append(static_cast<std::size_t>(weights.back()), letter);
        }
        std::int64_t fixedBits = 0;
        // With fixed words the first table row is the first of them, so its letter costs 2 * its
        // length. Without them, and with all counts 0, the message is empty and 0 bits are
        // expected.
        if (!small.fixed.empty()) {
            message.append(2, small.task.Table.front().Letter);
            fixedBits = 2 * static_cast<std::int64_t>(small.fixed.front().size());
        }
        const std::int64_t bruteBits = BruteCost(small.fixed, weights, small.task.Condition, 6);
        const FanoAnswer bits = FewestMessageBits(small.task, message);
        ASSERT_EQ(bits.Solved, bruteBits >= 0) << round;
        if (bruteBits >= 0) {
            EXPECT_EQ(Number(bits.Answer), fixedBits + bruteBits) << round;
        }
    }
}

TEST(FanoBruteForce, ShortestWordAgrees)
{
    std::mt19937 random(11);
    const std::vector<std::string> candidates = AllWords(6);
    for (int round = 0; round < 300; ++round) {
        const SmallTask small = RandomSmallTask(random);
        const char32_t letter = small.open.front();
        const std::size_t others = small.open.size() - 1;
        // The first word, shortest and smallest, after which the other open letters still
        // find words of their own.
        std::string expected;
        for (const std::string& word : candidates) {
            std::vector<std::string> with = small.fixed;
            with.push_back(word);
            if (!Keeps(with, small.task.Condition))
                continue;
            // The other letters may go up to 8 digits, deeper than the 6 of the candidates, so
            // that a long candidate is not rejected only because its neighbours have to lie below
            // it. With no other letters the cost is 0 and the word passes.
            if (BruteCost(with, std::vector<std::int64_t>(others, 1), small.task.Condition, 8) < 0)
                continue;
            expected = word;
            break;
        }
        const FanoAnswer answer = ShortestWord(small.task, letter);
        // An empty expected word means that no candidate fitted, and then the solver has to refuse
        // as well.
        ASSERT_EQ(answer.Solved, !expected.empty()) << round << " " << answer.Refusal;
        if (answer.Solved) {
            EXPECT_EQ(answer.Answer, expected) << round;
        }
    }
}

TEST(FanoPlacement, LargestCaseGivesValidCodes)
{
    // 256 letters, fixed words of 32 digits: the size the workshop promises to answer at once.
    FanoTask task;
    std::mt19937 random(3);
    for (char32_t letter = 0x410; letter < 0x410 + 16; ++letter) {
        std::string word(32, '0');
        for (char& bit : word)
            bit = static_cast<char>('0' + random() % 2);
        // Every fixed word starts with 1, so the whole half of the tree under 0 stays free for the
        // new letters.
        word[0] = '1';
        task.Table.push_back({letter, word});
    }
    // Only neighbouring equal words are removed here. All words have 32 digits, so a breach can
    // only be two equal ones further apart, and the check below skips the test in that case.
    task.Table.erase(std::unique(task.Table.begin(), task.Table.end(),
                                 [](const FanoEntry& a, const FanoEntry& b) { return a.Word == b.Word; }),
                     task.Table.end());
    std::u32string message;
    // 240 letters outside the range of the fixed ones, each 1 to 50 times, bring the alphabet to
    // 256.
    for (char32_t letter = 0x1000; letter < 0x1000 + 240; ++letter)
        message.append(1 + random() % 50, letter);
    if (!FanoBreaches(task.Table, task.Condition).empty())
        GTEST_SKIP();
    const FanoAnswer bits = FewestMessageBits(task, message);
    ASSERT_TRUE(bits.Solved);
    FanoTable all = task.Table;
    all.insert(all.end(), bits.Chosen.begin(), bits.Chosen.end());
    EXPECT_EQ(all.size(), task.Table.size() + 240);
    EXPECT_TRUE(FanoBreaches(all, task.Condition).empty());
    EXPECT_TRUE(LeastLengthSum(task).Solved);
}

} // namespace
