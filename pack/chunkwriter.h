#pragma once

#include "filebytes.h"
#include "textcodec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// Writes the chunks handed to it in order, on a thread of its own once there is more than
// one, so that the next chunk is made while the last is written: making a large pack's bytes
// costs about as much as writing them. At most two chunks wait; their buffers are reused.
class ChunkWriter
{
public:
    explicit ChunkWriter(SafeFileWriter &file);
    ChunkWriter(const ChunkWriter &) = delete;
    ChunkWriter &operator=(const ChunkWriter &) = delete;
    ~ChunkWriter();

    // Copies the chunk for writing; false once a write failed: the rest is not worth making.
    bool hand(QByteArrayView chunk);
    // Waits until every chunk handed over is written; the first failure, if any.
    PackError finish();
    // What the chunks written read as, together; known after finish().
    PackEncoding encoding() const { return m_detected.encoding(); }

private:
    void run();

    SafeFileWriter &m_file;
    PackEncodingDetector m_detected; // the writing thread's alone
    std::mutex m_mutex;
    std::condition_variable m_ready; // a chunk waits, or the last was handed over
    std::condition_variable m_room; // a chunk was written
    std::deque<QByteArray> m_queue;
    std::vector<QByteArray> m_spare;
    bool m_done = false;
    PackError m_error;
    std::thread m_thread;
};
