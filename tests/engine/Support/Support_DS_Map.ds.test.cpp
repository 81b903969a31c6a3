// The map against a model of its defining rules: chained buckets walked from
// the first node, each find a walk of one bucket. Random mixed operations on
// keys that collide in every way a key can (int32 against real, reals within
// the precision, strings, undefined) must leave both with the same entries
// in the same iteration order, every find must hit the same entry and
// every walk step must reach the same neighbour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/Base/Crc32.h"
#include "engine/Code/Code_Compare.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Support/Support_DS_Map.h"

namespace {

ScriptValue RealValue(double x) {
    ScriptValue v;
    ScriptValue_SetReal(&v, x);
    return v;
}

ScriptValue TextValue(const char* text) {
    ScriptValue v;
    ScriptValue_SetString(&v, text);
    return v;
}

ScriptValue Int32Value(int32_t n) {
    ScriptValue v;
    ScriptValue_SetInt32(&v, n);
    return v;
}

// The map as its rules define it, with nothing to make it fast.
class ModelMap {
public:
    struct Entry {
        uint32_t hash;
        ScriptValue key;
        ScriptValue value;
    };

    explicit ModelMap(int32_t buckets) : m_buckets(static_cast<size_t>(buckets)) {}

    Entry* Find(const ScriptValue& key) {
        const uint32_t hash = DsMap_KeyHash(key);
        for (Entry& e : Bucket(hash))
            if (e.hash == hash && Equal(e.key, key)) return &e;
        return nullptr;
    }
    bool Add(const ScriptValue& key, const ScriptValue& value) {
        if (Find(key) != nullptr) return false;
        Bucket(DsMap_KeyHash(key)).push_back({DsMap_KeyHash(key), key, value});
        return true;
    }
    bool Replace(const ScriptValue& key, const ScriptValue& value) {
        if (Entry* e = Find(key)) {
            e->value = value;
            return true;
        }
        Add(key, value);
        return false;
    }
    void Set(const ScriptValue& key, const ScriptValue& value) {
        if (Entry* e = Find(key)) {
            e->key = key;
            e->value = value;
            return;
        }
        Add(key, value);
    }
    void Delete(const ScriptValue& key) {
        const uint32_t hash = DsMap_KeyHash(key);
        std::vector<Entry>& bucket = Bucket(hash);
        for (size_t i = 0; i < bucket.size(); ++i) {
            if (bucket[i].hash == hash && Equal(bucket[i].key, key)) {
                bucket.erase(bucket.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    void Clear() {
        for (std::vector<Entry>& bucket : m_buckets)
            bucket.clear();
    }
    // The neighbour of the key's entry in iteration order (after it, or
    // before it when backwards); a key no entry holds steps from the first
    // entry whose key compares equal to it; null at either end or when no
    // key does.
    const Entry* Step(const ScriptValue& key, bool backwards) {
        std::vector<const Entry*> order;
        for (const std::vector<Entry>& bucket : m_buckets)
            for (const Entry& e : bucket)
                order.push_back(&e);
        const Entry* at = Find(key);
        for (size_t i = 0; at == nullptr && i < order.size(); ++i)
            if (Equal(key, order[i]->key)) at = order[i];
        if (at == nullptr) return nullptr;
        const size_t i = static_cast<size_t>(std::find(order.begin(), order.end(), at) - order.begin());
        if (backwards) return i > 0 ? order[i - 1] : nullptr;
        return i + 1 < order.size() ? order[i + 1] : nullptr;
    }
    // Every key and value in iteration order, as text.
    std::string Walk() const {
        std::string out;
        for (const std::vector<Entry>& bucket : m_buckets)
            for (const Entry& e : bucket)
                out += Describe(e.key) + "=" + Describe(e.value) + ";";
        return out;
    }
    size_t Size() const {
        size_t n = 0;
        for (const std::vector<Entry>& bucket : m_buckets)
            n += bucket.size();
        return n;
    }

    static std::string Describe(const ScriptValue& v) {
        char text[64];
        switch (v.kind & KIND_MASK) {
        case VALUE_REAL:
            std::snprintf(text, sizeof text, "r%.17g", v.real);
            return text;
        case VALUE_INT32:
            std::snprintf(text, sizeof text, "i%d", v.i32);
            return text;
        case VALUE_STRING:
            return std::string("s") + (v.str != nullptr && v.str->text != nullptr ? v.str->text : "");
        case VALUE_UNDEFINED:
            return "u";
        default:
            std::snprintf(text, sizeof text, "k%u", v.kind);
            return text;
        }
    }

private:
    static bool Equal(const ScriptValue& stored, const ScriptValue& key) {
        return ScriptValue_Compare(&stored, &key, DS_Precision(), false) == 0;
    }
    std::vector<Entry>& Bucket(uint32_t hash) { return m_buckets[hash & (m_buckets.size() - 1)]; }

    std::vector<std::vector<Entry>> m_buckets;
};

std::string Walk(const CDS_Map& map) {
    std::string out;
    map.ForEach([&](const DsMapEntry& e) {
        out += ModelMap::Describe(e.key) + "=" + ModelMap::Describe(e.value) + ";";
    });
    return out;
}

// Keys from a small space so that operations keep meeting earlier keys:
// whole reals that int32 keys equal, reals a hair apart (equal under the
// precision, hashed apart), a few texts ("3" among them) and undefined.
ScriptValue RandomKey(std::mt19937& random) {
    const uint32_t n = random() % 600;
    switch (random() % 6) {
    case 0:
    case 1:
        return RealValue(n);
    case 2:
        return Int32Value(static_cast<int32_t>(n));
    case 3:
        return RealValue(n + 1e-9);
    case 4:
        return TextValue(std::to_string(n % 200).c_str());
    default:
        return n % 50 == 0 ? ScriptValue() : RealValue(n * 0.25);
    }
}

void RunAgainstModel(int32_t buckets, uint32_t seed, int operations) {
    CDS_Map map(buckets);
    ModelMap model(map.BucketCount());
    std::mt19937 random(seed);
    for (int op = 0; op < operations; ++op) {
        const ScriptValue key = RandomKey(random);
        const ScriptValue value = RealValue(op);
        switch (random() % 8) {
        case 0:
        case 1:
            ASSERT_EQ(map.Add(key, value), model.Add(key, value)) << "add at " << op;
            break;
        case 2:
            ASSERT_EQ(map.Replace(key, value), model.Replace(key, value)) << "replace at " << op;
            break;
        case 3:
            map.Set(key, value, nullptr);
            model.Set(key, value);
            break;
        case 4:
        case 5:
            map.Delete(key);
            model.Delete(key);
            break;
        case 6: {
            const DsMapEntry* found = map.Find(key);
            const ModelMap::Entry* expected = model.Find(key);
            ASSERT_EQ(found != nullptr, expected != nullptr) << "find at " << op;
            if (found != nullptr) {
                ASSERT_EQ(ModelMap::Describe(found->key), ModelMap::Describe(expected->key)) << "find at " << op;
                ASSERT_EQ(ModelMap::Describe(found->value), ModelMap::Describe(expected->value)) << "find at " << op;
            }
            break;
        }
        default:
            if (random() % 500 == 0) {
                map.Clear();
                model.Clear();
            }
            break;
        }
        ASSERT_EQ(static_cast<size_t>(map.Size()), model.Size()) << "size at " << op;
        if (op % 101 == 0) {
            // A short walk from the key, forwards then back, each step from
            // the key the step before handed out.
            ScriptValue from = key;
            for (int step = 0; step < 6; ++step) {
                const bool backwards = step >= 3;
                const DsMapEntry* got = backwards ? map.FindPrevious(from) : map.FindNext(from);
                const ModelMap::Entry* want = model.Step(from, backwards);
                ASSERT_EQ(got != nullptr, want != nullptr) << "walk step " << step << " at " << op;
                if (got == nullptr) break;
                ASSERT_EQ(ModelMap::Describe(got->key), ModelMap::Describe(want->key)) << "walk step " << step << " at " << op;
                from = got->key;
            }
        }
        if (op % 997 == 0) {
            ASSERT_EQ(Walk(map), model.Walk()) << "order at " << op;
        }
    }
    EXPECT_EQ(Walk(map), model.Walk());
}

class MapIndexTest : public ::testing::Test {
protected:
    void SetUp() override { DS_SetPrecision(0.00000001); }
    void TearDown() override { DS_SetPrecision(0.00000001); }
};

TEST_F(MapIndexTest, RandomOperationsMatchTheModel) {
    // The default buckets, one bucket (insertion order), a count that is
    // no power of two (buckets that never fill) and more buckets than the
    // table ever has slots (several buckets share a home).
    RunAgainstModel(kDsMapDefaultBuckets, 20261217, 100000);
    RunAgainstModel(1, 7, 20000);
    RunAgainstModel(3, 11, 20000);
    RunAgainstModel(1 << 16, 13, 20000);
}

TEST_F(MapIndexTest, AWiderPrecisionMakesNearKeysOneWithoutRehashing) {
    CDS_Map map;
    ModelMap model(map.BucketCount());
    DS_SetPrecision(0.5);
    std::mt19937 random(3);
    for (int op = 0; op < 5000; ++op) {
        const ScriptValue key = RealValue((random() % 64) * 0.125);
        map.Set(key, RealValue(op), nullptr);
        model.Set(key, RealValue(op));
        if (op % 3 == 0) {
            const ScriptValue gone = RealValue((random() % 64) * 0.125);
            map.Delete(gone);
            model.Delete(gone);
        }
    }
    EXPECT_EQ(Walk(map), model.Walk());
}

// 1 and the real whose bits are 0x3FF00001DB710641 (1 + 1.77e-6) hash
// alike: they are one key when the precision takes them as equal, two when
// it does not.
TEST_F(MapIndexTest, RealsOfOneHashAreOneKeyWithinThePrecision) {
    const uint64_t bits = 0x3FF00001DB710641u;
    double near;
    std::memcpy(&near, &bits, sizeof near);
    ASSERT_EQ(DsMap_KeyHash(RealValue(1.0)), DsMap_KeyHash(RealValue(near)));
    CDS_Map apart;
    EXPECT_TRUE(apart.Add(RealValue(1.0), RealValue(1)));
    EXPECT_TRUE(apart.Add(RealValue(near), RealValue(2)));
    EXPECT_EQ(apart.Find(RealValue(near))->value.real, 2);
    DS_SetPrecision(0.00001);
    CDS_Map together;
    EXPECT_TRUE(together.Add(RealValue(1.0), RealValue(1)));
    EXPECT_FALSE(together.Add(RealValue(near), RealValue(2)));
    EXPECT_EQ(together.Find(RealValue(near))->key.real, 1.0);
    // Found by the first of the two in the wide map, deleted first first.
    EXPECT_EQ(apart.Find(RealValue(near))->value.real, 1);
    apart.Delete(RealValue(near));
    EXPECT_EQ(apart.Find(RealValue(1.0))->value.real, 2);
}

TEST_F(MapIndexTest, DuplicatesOfTheCompactFormAreFoundAndDeletedFirstFirst) {
    // The compact form appends without the duplicate test: the first of two
    // equal keys is the one found and the one deleted.
    CDS_Map map;
    ASSERT_TRUE(map.ReadFromString("0:3FF0000000000000:4000000000000000,0:3FF0000000000000:4008000000000000", false));
    ASSERT_EQ(map.Size(), 2);
    const ScriptValue one = RealValue(1.0);
    EXPECT_EQ(map.Find(one)->value.real, 2.0);
    map.Delete(one);
    EXPECT_EQ(map.Find(one)->value.real, 3.0);
    map.Delete(one);
    EXPECT_EQ(map.Find(one), nullptr);
    EXPECT_TRUE(map.Empty());
}

TEST_F(MapIndexTest, EqualKeysKeepTheirOrderThroughGrowthAcrossTheTableEnd) {
    // A key whose home is the last slot at every table size up to 4,096:
    // its copies run over the end to the first slots, the run growth must
    // take from its start.
    double edge = 0;
    while (DsMap_KeyHash(RealValue(edge)) * 0x9E3779B9u < 0xFFF00000u)
        edge += 1;
    uint64_t bits = 0;
    std::memcpy(&bits, &edge, sizeof bits);
    std::string text;
    for (double value : {1.0, 2.0, 3.0}) {
        uint64_t valueBits = 0;
        std::memcpy(&valueBits, &value, sizeof valueBits);
        char entry[64];
        std::snprintf(entry, sizeof entry, "%s0:%016llX:%016llX", text.empty() ? "" : ",",
                      static_cast<unsigned long long>(bits), static_cast<unsigned long long>(valueBits));
        text += entry;
    }
    CDS_Map map;
    ASSERT_TRUE(map.ReadFromString(text.c_str(), false));
    ModelMap model(map.BucketCount());
    for (int i = 0; i < 3000; ++i) {
        map.Add(RealValue(i + 0.5), RealValue(i));
        model.Add(RealValue(i + 0.5), RealValue(i));
        // After each growth too: the first copy is the one found.
        ASSERT_EQ(map.Find(RealValue(edge))->value.real, 1.0) << "after " << i + 1 << " more keys";
    }
    ASSERT_GE(map.IndexCapacity(), 4096u);
    for (double expected : {1.0, 2.0, 3.0}) {
        ASSERT_NE(map.Find(RealValue(edge)), nullptr);
        EXPECT_EQ(map.Find(RealValue(edge))->value.real, expected);
        map.Delete(RealValue(edge));
    }
    EXPECT_EQ(map.Find(RealValue(edge)), nullptr);
    // The other entries kept their order and their slots' chains.
    EXPECT_EQ(Walk(map), model.Walk());
}

TEST_F(MapIndexTest, TheIndexGrowsWithTheMapAndKeepsFreeSlots) {
    CDS_Map map;
    EXPECT_EQ(map.IndexCapacity(), 0u);
    for (int i = 0; i < 100000; ++i)
        map.Add(RealValue(i), RealValue(i));
    EXPECT_GE(map.IndexCapacity() * 4, 100000u * 5);
    EXPECT_LT(map.IndexCapacity(), 400000u);
    for (int i = 0; i < 100000; i += 2)
        map.Delete(RealValue(i));
    for (int i = 0; i < 100000; ++i)
        ASSERT_EQ(map.Exists(RealValue(i)), i % 2 == 1) << i;
    map.Clear();
    EXPECT_EQ(map.IndexCapacity(), 0u);
}

TEST_F(MapIndexTest, KeyHashesOfRealsAreTheRunnersCrc) {
    std::mt19937_64 random(5);
    for (int i = 0; i < 2000; ++i) {
        const uint64_t bits = random();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        ASSERT_EQ(DsMap_KeyHash(RealValue(x)), Crc32_Buffer(&x, sizeof x)) << bits;
    }
    const double three = 3.0;
    EXPECT_EQ(DsMap_KeyHash(Int32Value(3)), Crc32_Buffer(&three, sizeof three));
}

} // namespace
