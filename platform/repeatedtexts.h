#pragma once

// Where the texts a column of rows has held lie, found by their hash, so that
// rows repeating one (a location, a description, a classification) keep a
// single copy. The texts themselves are kept by the user, in the order first
// met, which rows tend to repeat: a look-up touches little memory. A column
// whose texts hardly repeat (a date and time, a reference number) stops
// looking once its first thousands of rows show it: keeping every new text
// cost a long report more than the rest of its layout.
//
//   const qsizetype at = index.find(hash, [&](qsizetype i) { return kept[i] == text; });
//   if (at >= 0) use kept[at];
//   else { kept.push_back(text); if (!index.added(hash, kept.size())) kept.clear(); }

#include <QtGlobal>
#include <vector>

namespace inv {

class RepeatedTexts {
public:
    bool active() const { return looking; }

    // The place of the kept text hashed `hash` that `same` accepts, or -1
    // (then added() files the text next kept under the same hash).
    template <typename Same>
    qsizetype find(quint32 hash, Same &&same)
    {
        ++looked;
        if (index.empty())
            index.resize(64);
        const quint32 mask = quint32(index.size() - 1);
        quint32 i = hash & mask;
        for (; index[i].text != 0; i = (i + 1) & mask)
            if (index[i].hash == hash && same(qsizetype(index[i].text - 1)))
                return qsizetype(index[i].text - 1);
        free = i;
        return -1;
    }

    // The text find() missed is kept, the `kept`-th; false once the column
    // stops looking (the kept texts may go).
    bool added(quint32 hash, size_t kept)
    {
        if (looked >= 4096 && kept * 8 > looked * 7) {
            looking = false;
            index = {};
            return false;
        }
        index[free] = Entry{hash, quint32(kept)};
        if (kept * 2 > index.size())
            grow();
        return true;
    }

private:
    struct Entry {
        quint32 hash = 0;
        quint32 text = 0;  // 1 + its place among the kept; 0: free
    };

    void grow()
    {
        std::vector<Entry> old(index.size() * 2);
        old.swap(index);
        const quint32 mask = quint32(index.size() - 1);
        for (const Entry &e : old)
            if (e.text != 0) {
                quint32 i = e.hash & mask;
                while (index[i].text != 0)
                    i = (i + 1) & mask;
                index[i] = e;
            }
    }

    std::vector<Entry> index;  // open addressing, a power of two
    quint32 free = 0;          // where find() stopped
    size_t looked = 0;
    bool looking = true;
};

}  // namespace inv
