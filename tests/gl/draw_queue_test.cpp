// The draw queue's bookkeeping, with a sink that records what a flush hands over: runs form
// and split as their state says, order is kept across flushes, and nothing makes the queue grow
// past its fixed capacity.
#include "runtime/gl/draw_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace qnb {
namespace {

// What the sink saw: one entry per flush.
struct Flushed {
    int vertices;
    std::vector<uint16_t> indices;
    std::vector<QueueRun> runs;
    std::vector<float> xs;  // each vertex's x, to follow draws through
};
std::vector<Flushed> g_flushes;

void record(const QueueVertex* vertices, int vertex_count, const uint16_t* indices, int index_count,
            const QueueRun* runs, int run_count) {
    Flushed f{vertex_count, std::vector<uint16_t>(indices, indices + index_count),
              std::vector<QueueRun>(runs, runs + run_count), {}};
    for (int i = 0; i < vertex_count; ++i) f.xs.push_back(vertices[i].x);
    g_flushes.push_back(f);
}

class Queue : public ::testing::Test {
protected:
    void SetUp() override { g_flushes.clear(); }

    // A quad-sized draw under `state`, its vertices marked with x = mark.
    bool draw(DrawQueue& q, const RunState& state, float mark, int vertices = 4, int indices = 6) {
        QueueSpan span = q.reserve(state, vertices, indices);
        if (!span) return false;
        for (int i = 0; i < vertices; ++i) span.vertices[i] = {mark, 0, 0, 0, 1, 1, 1, 1};
        for (int i = 0; i < indices; ++i) span.indices[i] = uint16_t(span.base + i % vertices);
        return true;
    }

    static RunState textured(uint32_t texture) {
        RunState s;
        s.texture = texture;
        return s;
    }
};

TEST_F(Queue, ConsecutiveDrawsOfOneStateShareARunAndAChangeStartsAnother) {
    DrawQueue q(record);
    RunState lines;
    lines.primitive = QueuePrimitive::kLines;
    RunState clamped = textured(7);
    clamped.wrap = TextureWrap::kClampToEdge;
    draw(q, textured(7), 1);
    draw(q, textured(7), 2);
    draw(q, textured(8), 3);
    draw(q, clamped, 4);
    draw(q, lines, 5, 2, 2);
    draw(q, textured(7), 6);
    EXPECT_TRUE(g_flushes.empty());  // nothing reaches the driver before a flush
    EXPECT_TRUE(q.uses_texture(8));
    EXPECT_FALSE(q.uses_texture(9));
    q.flush();
    ASSERT_EQ(g_flushes.size(), 1u);
    const Flushed& f = g_flushes[0];
    ASSERT_EQ(f.runs.size(), 5u);
    const uint32_t counts[5] = {12, 6, 6, 2, 6};
    uint32_t first = 0;
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(f.runs[i].first_index, first) << i;
        EXPECT_EQ(f.runs[i].index_count, counts[i]) << i;
        first += counts[i];
    }
    EXPECT_EQ(f.runs[0].state, textured(7));
    EXPECT_EQ(f.runs[3].state, lines);
    // Indices address the vertices of their own draw: the fifth draw starts at vertex 16.
    EXPECT_EQ(f.indices[24], 16);
    EXPECT_EQ(f.xs[16], 5.0f);
    EXPECT_TRUE(q.empty());
    q.flush();  // an empty queue hands nothing over
    EXPECT_EQ(g_flushes.size(), 1u);
}

TEST_F(Queue, AFullQueueFlushesBeforeTheDrawThatDoesNotFitAndKeepsTheOrder) {
    DrawQueue q(record);
    const int per_flush = DrawQueue::kVertexCapacity / 4;
    const int draws = per_flush * 2 + 3;
    for (int i = 0; i < draws; ++i) ASSERT_TRUE(draw(q, textured(1), float(i)));
    q.flush();
    ASSERT_EQ(g_flushes.size(), 3u);
    std::vector<float> all;
    for (const Flushed& f : g_flushes) {
        EXPECT_LE(f.vertices, DrawQueue::kVertexCapacity);
        EXPECT_LE(int(f.indices.size()), DrawQueue::kIndexCapacity);
        for (uint16_t index : f.indices) EXPECT_LT(index, f.vertices);
        all.insert(all.end(), f.xs.begin(), f.xs.end());
    }
    ASSERT_EQ(all.size(), size_t(draws) * 4);
    for (int i = 0; i < draws; ++i) EXPECT_EQ(all[size_t(i) * 4], float(i));
}

TEST_F(Queue, RunsAreBoundedToo) {
    DrawQueue q(record);
    // Every draw changes the texture: a new run each time.
    for (int i = 0; i < DrawQueue::kRunCapacity + 5; ++i) draw(q, textured(uint32_t(1 + i % 2)), float(i));
    q.flush();
    ASSERT_EQ(g_flushes.size(), 2u);
    EXPECT_EQ(g_flushes[0].runs.size(), size_t(DrawQueue::kRunCapacity));
    EXPECT_EQ(g_flushes[1].runs.size(), 5u);
    EXPECT_EQ(g_flushes[1].xs[0], float(DrawQueue::kRunCapacity));
}

TEST_F(Queue, RequestsLargerThanTheQueueOrEmptyGetNoRoom) {
    DrawQueue q(record);
    draw(q, textured(1), 1);
    EXPECT_FALSE(q.reserve(textured(1), DrawQueue::kVertexCapacity + 1, 3));
    EXPECT_FALSE(q.reserve(textured(1), 3, DrawQueue::kIndexCapacity + 1));
    EXPECT_FALSE(q.reserve(textured(1), 0, 0));
    EXPECT_FALSE(q.reserve(textured(1), -4, 6));
    // What was queued before is untouched and still queued.
    EXPECT_TRUE(g_flushes.empty());
    q.flush();
    ASSERT_EQ(g_flushes.size(), 1u);
    EXPECT_EQ(g_flushes[0].vertices, 4);
    // The largest request that fits the whole queue gets it (after a flush of what was there).
    draw(q, textured(1), 2);
    EXPECT_TRUE(draw(q, textured(2), 3, DrawQueue::kVertexCapacity, DrawQueue::kIndexCapacity));
    EXPECT_EQ(g_flushes.size(), 2u);
}

// Draws wholly under a later opaque one are kept (their texture settings still apply) but draw
// nothing; one reaching outside keeps everything drawn.
TEST_F(Queue, DrawsWhollyUnderAnOpaqueOneAreHiddenAndTheRestStays) {
    DrawQueue q(record);
    auto square = [&](const RunState& state, float x, float y, float size) {
        QueueSpan span = q.reserve(state, 4, 6);
        const float xs[4] = {x, x + size, x + size, x}, ys[4] = {y, y, y + size, y + size};
        for (int i = 0; i < 4; ++i) span.vertices[i] = {xs[i], ys[i], 0, 0, 1, 1, 1, 1};
        for (int i = 0; i < 6; ++i) span.indices[i] = uint16_t(span.base + i % 4);
    };
    square(textured(1), 10, 10, 5);
    square(textured(2), 20, 20, 5);
    EXPECT_FALSE(q.hide_under(10, 10, 24, 24));  // the second reaches 25
    EXPECT_TRUE(q.hide_under(10, 10, 25, 25));
    square(textured(2), 0, 0, 40);  // the covering draw, in the last run's state
    square(textured(3), 50, 50, 5);
    EXPECT_FALSE(q.hide_under(0, 0, 40, 40));  // the 50 x 50 square is outside
    q.flush();
    ASSERT_EQ(g_flushes.size(), 1u);
    const Flushed& f = g_flushes[0];
    ASSERT_EQ(f.runs.size(), 3u);
    EXPECT_EQ(f.runs[0].index_count, 0u);  // hidden, still there for texture 1's settings
    EXPECT_EQ(f.runs[0].state, textured(1));
    EXPECT_EQ(f.runs[1].index_count, 6u);  // only the covering square
    EXPECT_EQ(f.runs[1].first_index, 12u);
    EXPECT_EQ(f.indices[12], 8);
    EXPECT_EQ(f.runs[2].index_count, 6u);
    // After a flush the bounds start afresh.
    square(textured(1), 100, 100, 5);
    EXPECT_TRUE(q.hide_under(100, 100, 105, 105));
}

}  // namespace
}  // namespace qnb
