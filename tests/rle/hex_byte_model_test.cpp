// The hex editor's byte model against a plain QByteArray under seeded random edits, plus
// the few rules of its history (merging, steps that change nothing, clipping).
#include "rle/ui/hex_byte_model.h"

#include <QByteArray>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Lets the tests write bytes as plain int literals. The cast keeps the low eight bits, so values
// belong in 0 to 255.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

// The explicit length carries zero bytes across. An empty vector gives an empty array, which
// compares equal to any other empty QByteArray.
QByteArray ToQt(const std::vector<std::uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

// What the model should hold: the bytes and one mark per byte ('1' changed, '0' not).
struct Snapshot {
    // Both arrays keep the same length: an edit that puts in or takes out bytes does the same to
    // the marks at the same place.
    QByteArray bytes;
    QByteArray marks;
};

// The ASSERTs leave only this helper, not the calling test. The model counts as modified exactly
// when some byte is marked, so a deletion, which marks nothing, does not by itself make it
// modified.
void ExpectModelIs(const HexByteModel& model, const Snapshot& expected, const char* where)
{
    ASSERT_EQ(ToQt(model.bytes()), expected.bytes) << where;
    QByteArray marks;
    for (std::int64_t i = 0; i < model.size(); ++i)
        marks.append(model.isChanged(i) ? '1' : '0');
    ASSERT_EQ(marks, expected.marks) << where;
    EXPECT_EQ(model.isModified(), expected.marks.contains('1')) << where;
}

// Applies a replace to the reference: rewritten bytes keep their mark when the value stays,
// everything written with a new value or put in gets one.
Snapshot ReferenceReplace(const Snapshot& s, qsizetype pos, qsizetype count, const QByteArray& with)
{
    // The caller must have cut count so that pos + count stays within the bytes. Example: 84 41 01
    // 42 with pos 1, count 2 and new bytes 41 FF AA gives common = 2. 41 stays unmarked, 01
    // becomes FF with a mark, and AA is inserted with a mark: 84 41 FF AA 42, marks 00110.
    Snapshot out = s;
    const qsizetype common = std::min(count, with.size());
    for (qsizetype i = 0; i < common; ++i) {
        // Marks are only set here, never cleared: a byte changed earlier keeps its mark even if
        // its first value is written back.
        if (out.bytes[pos + i] != with[i])
            out.marks[pos + i] = '1';
        out.bytes[pos + i] = with[i];
    }
    // As common is the smaller of the two lengths, either the removal or the insertion below has
    // nothing to do.
    out.bytes.remove(pos + common, count - common);
    out.marks.remove(pos + common, count - common);
    out.bytes.insert(pos + common, with.mid(common));
    out.marks.insert(pos + common, QByteArray(with.size() - common, '1'));
    return out;
}

// The parameter is the seed of the random generator, so a failing sequence can be run again by its
// seed.
class HexByteModelRandomEdits : public ::testing::TestWithParam<unsigned> {};

TEST_P(HexByteModelRandomEdits, AgreesWithPlainByteArray)
{
    std::mt19937 rng(GetParam());
    const auto rand = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const auto randomBytes = [&](int n) {
        std::vector<std::uint8_t> v(static_cast<std::size_t>(n));
        // At least one byte in four is 0x41, so overwrites often meet the value already there and
        // exercise the rule for edits that change nothing.
        for (auto& b : v)
            b = static_cast<std::uint8_t>(rand(0, 3) == 0 ? 0x41 : rand(0, 255));  // repeats too
        return v;
    };

    HexByteModel model;
    const auto start = randomBytes(rand(0, 40));
    model.reset(start);
    std::vector<Snapshot> history{{ToQt(start), QByteArray(static_cast<qsizetype>(start.size()), '0')}};
    std::size_t now = 0;  // history[now] is what the model holds; later entries can be redone

    // The step the model may merge into: made by the previous replace, with its place.
    bool lastOpen = false;
    // Meaningful only while lastOpen is true. They give the range of the step as first made; a
    // merge does not alter them.
    std::int64_t lastPos = 0, lastLen = 0;
    // Mirrors one replace on the reference; `call` makes the same edit on the model.
    const auto edit = [&](int pos, int count, const std::vector<std::uint8_t>& with, bool wantMerge,
                          const std::function<void()>& call) {
        // Only a delete can reach past the end: at size 10, pos 8 and count 6, the cut is 2.
        const int cut = std::min(count, static_cast<int>(history[now].bytes.size()) - pos);
        const Snapshot next = ReferenceReplace(history[now], pos, cut, ToQt(with));
        const auto len = static_cast<std::int64_t>(with.size());
        // A merge needs an overwrite of equal length lying wholly inside the last step. If that
        // step covers bytes 4 to 6, two bytes at 5 merge, but two at 6 would end past it and start
        // a new step.
        const bool merges = wantMerge && lastOpen && cut == len && pos >= lastPos && pos + len <= lastPos + lastLen;
        // The model gets the edit even when the reference finds no change, so it must reach the
        // same conclusion itself.
        call();
        // Returning here also leaves the redo entries and the open step as they were.
        if (next.bytes == history[now].bytes && next.marks == history[now].marks)
            return;  // an edit that changes nothing is no step
        if (merges) {
            history[now] = next;
            return;
        }
        // A new step drops whatever could still be redone before it is added.
        history.resize(now + 1);
        history.push_back(next);
        ++now;
        lastOpen = true;
        lastPos = pos;
        lastLen = len;
    };

    for (int op = 0; op < 3000; ++op) {
        const auto size = static_cast<int>(model.size());
        // Of ten kinds, two overwrite, two insert, one deletes, one appends, two undo and one
        // redoes. The last resets the model once in 31 times, about ten times in 3000 operations.
        const int kind = rand(0, 9);
        if (kind <= 1) {  // overwrite, often merged into the previous step
            const bool merge = rand(0, 1) == 1;
            // Random positions would seldom fall inside the last step, so half of the possible
            // merges are aimed there. A delete leaves lastLen at 0, which would make the range of
            // rand below invalid.
            const bool inLastStep = merge && lastOpen && lastLen > 0 && rand(0, 1) == 1;
            const int pos = inLastStep ? static_cast<int>(lastPos + rand(0, static_cast<int>(lastLen) - 1)) : rand(0, size);
            // Keeps the overwrite within the last step when aimed there, otherwise within the
            // data.
            const int room = inLastStep ? static_cast<int>(lastPos + lastLen) - pos : size - pos;
            const auto with = randomBytes(rand(0, std::min(4, room)));
            edit(pos, static_cast<int>(with.size()), with, merge, [&] { model.overwrite(pos, with, merge); });
        } else if (kind <= 3) {  // insert
            const int pos = rand(0, size);
            const auto with = randomBytes(rand(0, 5));
            edit(pos, 0, with, false, [&] { model.insert(pos, with); });
        } else if (kind <= 4) {  // delete, sometimes reaching past the end
            // pos may equal size; then nothing is deleted and no step is expected.
            const int pos = rand(0, size);
            const int count = rand(0, 6);
            edit(pos, count, {}, false, [&] { model.remove(pos, count); });
        } else if (kind <= 5) {  // append
            const auto with = randomBytes(rand(0, 6));
            edit(size, 0, with, false, [&] { model.append(with); });
        } else if (kind <= 7) {  // undo
            EXPECT_EQ(model.canUndo(), now > 0);
            // Called even with nothing to undo, when it must leave the model unchanged.
            model.undo();
            if (now > 0) {
                // The entry stays in history for redo. A step that was undone to or redone is
                // closed to merging.
                --now;
                lastOpen = false;
            }
        } else if (kind <= 8) {  // redo
            EXPECT_EQ(model.canRedo(), now + 1 < history.size());
            model.redo();
            if (now + 1 < history.size()) {
                ++now;
                lastOpen = false;
            }
        } else if (rand(0, 30) == 0) {  // a fresh start now and then
            const auto fresh = randomBytes(rand(0, 40));
            // History starts over with one entry, so no undo can cross a reset.
            model.reset(fresh);
            history = {{ToQt(fresh), QByteArray(static_cast<qsizetype>(fresh.size()), '0')}};
            now = 0;
            lastOpen = false;
        }
        // The index equals the number of undoable steps, since merges and edits without effect add
        // no entry.
        ASSERT_EQ(model.undoCount(), now) << "op " << op;
        ExpectModelIs(model, history[now], "after a random edit");
    }

    // Undoing everything restores the bytes of the last reset with no marks; redoing
    // everything comes back to the newest state.
    while (model.canUndo())
        model.undo();
    ExpectModelIs(model, history[0], "after undoing all");
    while (model.canRedo())
        model.redo();
    ExpectModelIs(model, history.back(), "after redoing all");
}

INSTANTIATE_TEST_SUITE_P(Seeds, HexByteModelRandomEdits, ::testing::Values(1u, 2u, 3u, 42u, 2024u, 77777u));

TEST(HexByteModel, TypedByteInTwoNibblesIsOneStep)
{
    HexByteModel model;
    model.reset(Bytes({0x84, 0x41, 0x01, 0x42}));
    // The high nibble 8 becomes 0 and the low nibble 4 stays, giving 04; the second key then turns
    // 04 into 06.
    model.overwrite(0, Bytes({0x04}));              // first nibble 0 over 84
    model.overwrite(0, Bytes({0x06}), true);        // second nibble 6
    EXPECT_EQ(model.bytes(), Bytes({0x06, 0x41, 0x01, 0x42}));
    EXPECT_EQ(model.undoCount(), 1u);
    EXPECT_TRUE(model.isChanged(0));
    // Goes straight back to 84, not to the intermediate 04, and takes the mark away too.
    model.undo();
    EXPECT_EQ(model.bytes(), Bytes({0x84, 0x41, 0x01, 0x42}));
    EXPECT_FALSE(model.isModified());
    model.redo();
    EXPECT_EQ(model.bytes(), Bytes({0x06, 0x41, 0x01, 0x42}));
}

TEST(HexByteModel, HistoryRules)
{
    // Each case starts from 84 41 01 42 with no history; steps is the undo count expected after
    // the edits, and marks has one entry per remaining byte.
    struct Case {
        const char* name;
        std::function<void(HexByteModel&)> edits;
        std::vector<std::uint8_t> bytes;
        std::size_t steps;
        std::vector<bool> marks;
    };
    const std::vector<Case> cases = {
        {"same value written is no step and no mark",
         [](HexByteModel& m) { m.overwrite(1, Bytes({0x41})); }, Bytes({0x84, 0x41, 0x01, 0x42}), 0,
         {false, false, false, false}},
        {"merge outside the last step's bytes starts a new step",
         [](HexByteModel& m) {
             m.overwrite(0, Bytes({0x11}));
             // The last step covers byte 0 only, so the wish to merge at byte 2 is not met.
             m.overwrite(2, Bytes({0x22}), true);
         },
         Bytes({0x11, 0x41, 0x22, 0x42}), 2, {true, false, true, false}},
        {"merge after an undo starts a new step",
         [](HexByteModel& m) {
             m.overwrite(0, Bytes({0x11}));
             m.overwrite(1, Bytes({0x22}));
             m.undo();
             // Byte 0 lies inside the step that is now on top, but the undo has closed it: one
             // step left plus this one makes two.
             m.overwrite(0, Bytes({0x33}), true);
         },
         Bytes({0x33, 0x41, 0x01, 0x42}), 2, {true, false, false, false}},
        {"insert marks only the new bytes",
         [](HexByteModel& m) { m.insert(2, Bytes({0xAA, 0xBB})); }, Bytes({0x84, 0x41, 0xAA, 0xBB, 0x01, 0x42}),
         1, {false, false, true, true, false, false}},
        {"delete past the end is cut at the end",
         [](HexByteModel& m) { m.remove(3, 10); }, Bytes({0x84, 0x41, 0x01}), 1, {false, false, false}},
        {"position past the end appends",
         [](HexByteModel& m) { m.insert(99, Bytes({0xFF})); }, Bytes({0x84, 0x41, 0x01, 0x42, 0xFF}), 1,
         {false, false, false, false, true}},
        {"empty append is no step",
         [](HexByteModel& m) { m.append({}); }, Bytes({0x84, 0x41, 0x01, 0x42}), 0, {false, false, false, false}},
        {"a new edit drops the redo history",
         [](HexByteModel& m) {
             m.append(Bytes({0xFF}));
             m.undo();
             // Takes the place of the undone append, so the count is 1 and FF cannot return.
             m.remove(0, 1);
             m.redo();  // nothing left to redo
         },
         Bytes({0x41, 0x01, 0x42}), 1, {false, false, false}},
        {"reset forgets history and marks",
         [](HexByteModel& m) {
             m.append(Bytes({0xFF}));
             m.reset(Bytes({0x01}));
             // Has nothing to undo, so the bytes given to reset stay.
             m.undo();
         },
         Bytes({0x01}), 0, {false}},
    };
    for (const Case& c : cases) {
        HexByteModel model;
        model.reset(Bytes({0x84, 0x41, 0x01, 0x42}));
        c.edits(model);
        EXPECT_EQ(model.bytes(), c.bytes) << c.name;
        EXPECT_EQ(model.undoCount(), c.steps) << c.name;
        // Stops the test on a wrong size, before the loop asks the model about bytes it may not
        // have.
        ASSERT_EQ(static_cast<std::size_t>(model.size()), c.marks.size()) << c.name;
        for (std::size_t i = 0; i < c.marks.size(); ++i)
            EXPECT_EQ(model.isChanged(static_cast<std::int64_t>(i)), c.marks[i]) << c.name << " byte " << i;
    }
}

}  // namespace
