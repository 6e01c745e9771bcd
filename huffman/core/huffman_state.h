#pragma once
// The one state object of the huffman program: the working tables of both coders.
//
// The tables outlive a command: every pack, compress, decompress or analyse command rebuilds
// the tables it uses and leaves them for the next one (the window lists what the last pack
// left). A command may run on a worker thread while no other thread touches the object.

#include "huffman/core/lzw_tables.h"
#include "huffman/core/prefix_state.h"

struct HuffmanState {
    PrefixCoderState Prefix; // counts, code tree and code table of Huffman and Shannon-Fano
    LZWTables LZW;           // alphabet and dictionary of LZW
};
