#pragma once
// The exam tasks on the Fano condition, solved with a teacher's explanation: checking a
// table, the shortest word for a letter, the fewest bits of a message, the least sum of the
// code lengths, and the ways to read a bit string.
//
// A task's alphabet is the letters of the table, then its further letters, then the letters
// of the message, each once in that order. Every letter of the alphabet without a code must
// still be able to get one: while one lacks a code, the Kraft sum of the words stays below 1
// (a free place remains, and any number of words fit below it). Texts are Russian or their
// translation (translate.h), UTF-8. Nothing here throws for a task without an answer: the
// answer says why instead.

#include "huffman/core/fano_code.h"

#include <cstdint>
#include <string>
#include <vector>

struct FanoTask {
    FanoCondition Condition = FanoCondition::Direct;
    FanoTable Table;         // letters distinct
    std::u32string Letters;  // further letters of the alphabet
};

struct FanoAnswer {
    bool Solved = false;
    std::string Refusal;                   // why there is no answer, when !Solved
    std::string Answer;                    // what follows "Ответ: "
    std::vector<std::string> Explanation;  // the solution, line by line
    // Tasks 1-3: the letters that had no code with the words chosen for them (in alphabet
    // order), as the condition writes them.
    FanoTable Chosen;
};

std::u32string FanoAlphabet(const FanoTask& task, const std::u32string& message = {});

// Whether the table keeps its condition: "да" or "нет", each breach named. Room is not part
// of it; the Kraft sum is told.
FanoAnswer CheckFanoTable(const FanoTask& task);

// The shortest word for letter (without a code so far) that keeps the condition and leaves
// room for every other letter still without a code; among the shortest, the smallest as a
// binary number written as the word is written. O(words * length) after the free places.
FanoAnswer ShortestWord(const FanoTask& task, char32_t letter);

// Codes chosen for every letter without one, keeping the condition: the least number of
// digits of message, each character counted with its code's length.
FanoAnswer FewestMessageBits(const FanoTask& task, const std::u32string& message);

// Codes chosen for every letter without one, keeping the condition: the least sum of the
// lengths of all the alphabet's words, fixed ones included.
FanoAnswer LeastLengthSum(const FanoTask& task);

// Every way to read bits by the table (the condition plays no part): the count, then
// " — " and at most limit readings separated by ", ". REQUIRES: bits of '0' and '1' only.
FanoAnswer DecodeBits(const FanoTable& table, const std::string& bits, std::size_t limit = 100);

// "Ответ: X".
std::string AnswerLine(const FanoAnswer& answer);

// A breach in a pupil's words: "код 01 буквы Б — начало кода 010 буквы В".
std::string BreachText(const FanoTable& table, const FanoBreach& breach, FanoCondition condition);

// The least weighted length of words placed below the given free places (oriented words, as
// FreeNodes gives them), one word per weight: weights in the order the words are handed out
// (heaviest first; equal weights keep their order). Words returned in the same order,
// oriented. A dynamic program over the tree's depth whose state is the number of words placed
// and the free nodes at the depth (at most as many as words remain): O((D + n) * n^2) time
// for n weights and free places down to depth D, O((D + n) * n^2) bytes for the way back.
// REQUIRES: freeNodes not empty or weights empty; weights >= 0.
struct FanoPlacement {
    std::int64_t Cost = 0;
    std::vector<std::string> Words;
};
FanoPlacement PlaceWords(const std::vector<std::string>& freeNodes, const std::vector<std::int64_t>& weights);
