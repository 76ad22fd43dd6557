// Bitmap subtitles: the subtitle thread decodes them into a small queue, and
// the play thread blends the one that is showing into the overlay, after the
// picture has been copied in (decoded frames are never written).

#include "media/player/PlayerEngine.h"
#include "media/player/TPlayerOwner.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace {

// A palette entry, native-order ARGB, as Y, U, V and alpha bytes (BT.601,
// limited range, 10-bit fixed point).
uint32_t RGBAToYUVA(uint32_t AArgb) {
    // Channels are unpacked from the top byte down, and alpha goes unchanged into the top byte of
    // the result, so the packed layout is Y low, then U, then V, then alpha.
    const int a = int(AArgb >> 24) & 0xff;
    const int r = int(AArgb >> 16) & 0xff;
    const int g = int(AArgb >> 8) & 0xff;
    const int b = int(AArgb) & 0xff;
    // BT.601 coefficients are scaled by 1024, and 16896 is 16.5 × 1024: the offset 16 plus a half
    // for rounding. White (255, 255, 255) gives 881 × 255 + 16896 = 241551, shifted to 235; black
    // gives 16.
    const int y = (263 * r + 517 * g + 101 * b + 16896) >> 10;
    // Chroma rounds with 511 before the shift and is then centred on 128. For any grey the
    // products cancel: white gives U 128, and for V the sum is -255 + 511 = 256, which shifts to
    // 0, giving 128.
    const int u = ((-152 * r - 298 * g + 450 * b + 511) >> 10) + 128;
    const int v = ((450 * r - 377 * g - 74 * b + 511) >> 10) + 128;
    // Saturated colours can push the shifted sums below 0 or above 255, so each channel is clamped
    // before packing.
    auto clip = [](int c) { return uint32_t(std::clamp(c, 0, 255)); };
    return clip(y) | clip(u) << 8 | clip(v) << 16 | uint32_t(a) << 24;
}

// Under subpq_mutex.
void PopSubPicture(TVideoState* is) {
    // Releases the slot's subtitle before the read index moves past it.
    is->subpq[is->subpq_rindex].Sub.reset();
    is->subpq_rindex = (is->subpq_rindex + 1) % SUBPICTURE_QUEUE_SIZE;
    --is->subpq_size;
    // Wakes DecodeSubtitle if it is waiting for a free slot.
    is->subpq_cond.notify_all();
}

// Takes the lock itself, unlike PopSubPicture. Both indices go back to 0, so the ring restarts
// empty at slot 0.
void ClearSubPictures(TVideoState* is) {
    std::lock_guard lock(is->subpq_mutex);
    while (is->subpq_size > 0)
        PopSubPicture(is);
    is->subpq_rindex = is->subpq_windex = 0;
}

// Decodes one packet; a bitmap subtitle goes into the queue.
void DecodeSubtitle(TVideoState* is, AVPacket* APacket, int ASerial) {
    {
        // Blocks the subtitle thread while the ring is full. StopSubtitleComponent aborts the
        // queue and then notifies under this mutex, which ends the wait.
        std::unique_lock lock(is->subpq_mutex);
        is->subpq_cond.wait(
            lock, [&] { return is->subpq_size < SUBPICTURE_QUEUE_SIZE || is->subtitleq.Aborted(); });
        // The lock is dropped before decoding so the play thread can pop and blend meanwhile. Only
        // this thread adds entries, so the free slot seen here is still free later.
        if (is->subtitleq.Aborted()) return;
    }
    TSubtitle sub;
    int got = 0;
    // Decoder errors, and packets that yield no subtitle, are dropped without a report.
    if (av::avcodec_decode_subtitle2(is->subtitle_ctx.get(), sub.get(), &got, APacket) < 0 || !got) return;
    if (sub->format != 0) return; // text subtitles are not drawn
    // The time is in seconds of the stream's time base; a packet without a pts counts as time 0.
    const double pts =
        APacket->pts != AV_NOPTS_VALUE ? double(APacket->pts) * av_q2d(is->subtitle_st->time_base) : 0;
    for (unsigned i = 0; i < sub->num_rects; ++i) {
        AVSubtitleRect* r = sub->rects[i];
        // Palettes are converted in place once here, so blending reads Y, U, V and alpha straight
        // from each entry.
        if (r->type != SUBTITLE_BITMAP || !r->data[1]) continue;
        auto* palette = reinterpret_cast<uint32_t*>(r->data[1]);
        for (int c = 0; c < r->nb_colors; ++c)
            palette[c] = RGBAToYUVA(palette[c]);
    }
    // Lock taken again only to publish the finished entry.
    std::lock_guard lock(is->subpq_mutex);
    TSubPicture& sp = is->subpq[is->subpq_windex];
    sp.Sub = std::move(sub); // frees what the slot held
    sp.Pts = pts;
    sp.Serial = ASerial;
    // Cannot overflow: the wait above let the decode start only with fewer than
    // SUBPICTURE_QUEUE_SIZE entries queued.
    is->subpq_windex = (is->subpq_windex + 1) % SUBPICTURE_QUEUE_SIZE;
    ++is->subpq_size;
}

void SubtitleThreadBody(TVideoState* is) {
    // Stays 0 until the first flush packet; StartSubtitleComponent queues a flush first, so
    // decoded packets carry the queue's serial.
    int serial = 0;
    while (!is->subtitleq.Aborted()) {
        for (;;) {
            // The generation is read before the state is checked, so a change between the check
            // and WaitChange is not missed. The thread also decodes while paused if seek_paused is
            // set.
            const uint64_t seen = is->wake.Generation();
            if (!is->paused || is->subtitleq.Aborted() || is->seek_paused) break;
            is->wake.WaitChange(seen);
        }
        TQueuedPacket qp;
        // Blocks for a packet; a negative result means the queue was aborted.
        if (is->subtitleq.Get(qp, true) < 0) break;
        if (qp.Flush) {
            av::avcodec_flush_buffers(is->subtitle_ctx.get());
            serial = qp.Serial;
            // What was queued before a seek belongs to another time.
            ClearSubPictures(is);
            continue;
        }
        if (qp.Packet->data) DecodeSubtitle(is, qp.Packet.get(), serial);
        FreeQueuedPacket(qp);
    }
}

// Any exception ends the thread after it is logged. The last error message is left as it was.
void SubtitleThread(TVideoState* is) {
    try {
        SubtitleThreadBody(is);
    } catch (const std::exception& e) {
        is->Owner->ReportError(std::string("subtitle thread: ") + e.what(), false);
    } catch (...) {
        is->Owner->ReportError("subtitle thread: unknown error", false);
    }
}

// Alpha-weighted blend with rounding. Old 16, new 235, alpha 128: (16 × 127 + 235 × 128 + 127) /
// 255 = 32239 / 255 = 126.
uint8_t Mix(int AOld, int ANew, int AAlpha) {
    return uint8_t((AOld * (255 - AAlpha) + ANew * AAlpha + 127) / 255);
}

// One palettised rectangle into the YV12 overlay (planes Y, V, U), clipped to it.
void BlendSubtitleRect(SDL_Overlay* o, const AVSubtitleRect* r) {
    if (r->type != SUBTITLE_BITMAP || !r->data[0] || !r->data[1]) return;
    // Clips the rectangle to the overlay. A rect at x = -3 with w = 10 on a 640-wide overlay gives
    // x0 = 0 and x1 = 7.
    const int x0 = std::max(r->x, 0), y0 = std::max(r->y, 0);
    const int x1 = std::min(r->x + r->w, o->w), y1 = std::min(r->y + r->h, o->h);
    if (x0 >= x1 || y0 >= y1) return;
    const auto* palette = reinterpret_cast<const uint32_t*>(r->data[1]);
    // Maps overlay coordinates back into the rect's own bitmap through its linesize, then looks
    // the index up in the converted palette.
    auto entry = [&](int x, int y) { return palette[r->data[0][(y - r->y) * r->linesize[0] + (x - r->x)]]; };
    for (int y = y0; y < y1; ++y) {
        uint8_t* row = o->pixels[0] + size_t(y) * o->pitches[0];
        for (int x = x0; x < x1; ++x) {
            const uint32_t c = entry(x, y);
            // Luma comes from the low byte of the entry and alpha from the top byte.
            row[x] = Mix(row[x], int(c & 0xff), int(c >> 24));
        }
    }
    // Chroma per 2 x 2 block with the block's average alpha; blocks cut by an
    // odd edge use the pixels that exist.
    for (int cy = y0 / 2; cy <= (y1 - 1) / 2; ++cy) {
        // YV12 keeps V in plane 1 and U in plane 2.
        uint8_t* vrow = o->pixels[1] + size_t(cy) * o->pitches[1];
        uint8_t* urow = o->pixels[2] + size_t(cy) * o->pitches[2];
        for (int cx = x0 / 2; cx <= (x1 - 1) / 2; ++cx) {
            int n = 0, alpha = 0, u = 0, v = 0;
            for (int y = std::max(2 * cy, y0); y < std::min(2 * cy + 2, y1); ++y)
                for (int x = std::max(2 * cx, x0); x < std::min(2 * cx + 2, x1); ++x) {
                    const uint32_t c = entry(x, y);
                    const int a = int(c >> 24);
                    ++n;
                    alpha += a;
                    u += int((c >> 8) & 0xff) * a;
                    v += int((c >> 16) & 0xff) * a;
                }
            // A fully transparent block leaves the chroma untouched.
            if (n == 0 || alpha == 0) continue;
            const int whole = n * 255;
            // The old value keeps the weight (1 - average alpha), and u adds the alpha-weighted
            // colour. Four pixels, all alpha 255 and U 100: whole = 1020, u = 102000, result (0 +
            // 102000 + 510) / 1020 = 100.
            urow[cx] = uint8_t((urow[cx] * (whole - alpha) + u + whole / 2) / whole);
            vrow[cx] = uint8_t((vrow[cx] * (whole - alpha) + v + whole / 2) / whole);
        }
    }
}

// Display times are in milliseconds after the packet pts, which is in seconds.
double StartOf(const TSubPicture& sp) {
    return sp.Pts + double(sp.Sub->start_display_time) / 1000.0;
}

double EndOf(const TSubPicture& sp) {
    return sp.Pts + double(sp.Sub->end_display_time) / 1000.0;
}

} // namespace

// Takes ownership of the codec context. The flush queued before the thread starts sets the
// thread's serial and clears the picture queue. If the thread cannot be created, every field set
// here is undone and -1 is returned.
int StartSubtitleComponent(TVideoState* is, TCodecContextHandle ACtx, int AIndex) {
    is->subtitle_ctx = std::move(ACtx);
    is->subtitle_stream = AIndex;
    is->subtitle_st = is->ic->streams[AIndex];
    is->subtitle_st->discard = AVDISCARD_DEFAULT;
    is->subtitle_stream_changed = false;
    is->subtitleq.Start();
    is->subtitleq.PutFlush();
    try {
        is->subtitle_tid = std::thread(SubtitleThread, is);
    } catch (const std::exception&) {
        is->Owner->ReportError("SDL_CreateThread() failed.", false);
        is->subtitleq.Abort();
        is->subtitleq.Flush();
        is->subtitle_st->discard = AVDISCARD_ALL;
        is->subtitle_ctx.reset();
        is->subtitle_stream = -1;
        is->subtitle_st = nullptr;
        return -1;
    }
    return 0;
}

void StopSubtitleComponent(TVideoState* is) {
    // Abort comes first so neither the packet wait nor the free-slot wait can block again. The
    // flag is set under the mutex before notifying.
    is->subtitleq.Abort();
    {
        std::lock_guard lock(is->subpq_mutex);
        is->subtitle_stream_changed = true;
        is->subpq_cond.notify_all();
    }
    // Joined before Flush so no thread reads the packet queue while it is emptied. Pictures still
    // queued are dropped by UpdateSubtitles when it sees the flag.
    if (is->subtitle_tid.joinable()) is->subtitle_tid.join();
    is->subtitleq.Flush();
    is->subtitle_stream = -1;
    is->subtitle_st = nullptr;
}

// Called with the current picture time. It drops entries from the head until the head may still be
// shown.
void UpdateSubtitles(TVideoState* is, double APts) {
    std::lock_guard lock(is->subpq_mutex);
    if (is->subtitle_stream_changed) {
        while (is->subpq_size > 0)
            PopSubPicture(is);
        is->subpq_rindex = is->subpq_windex = 0;
        is->subtitle_stream_changed = false;
        return;
    }
    const int serial = is->subtitleq.Serial();
    while (is->subpq_size > 0) {
        const TSubPicture& sp = is->subpq[is->subpq_rindex];
        const TSubPicture* next =
            is->subpq_size > 1 ? &is->subpq[(is->subpq_rindex + 1) % SUBPICTURE_QUEUE_SIZE] : nullptr;
        // An entry is dropped if it has an old serial, has ended, or the next one has started. For
        // example, one ending at 5.0 is dropped at APts 5.2.
        if (sp.Serial != serial || EndOf(sp) < APts || (next && StartOf(*next) <= APts))
            PopSubPicture(is);
        else
            break;
    }
}

// Blends only the head entry. Outside its display window it is skipped but kept in the queue.
void BlendSubtitles(TVideoState* is, SDL_Overlay* AOverlay, double APts) {
    std::lock_guard lock(is->subpq_mutex);
    if (is->subpq_size == 0) return;
    const TSubPicture& sp = is->subpq[is->subpq_rindex];
    if (sp.Serial != is->subtitleq.Serial() || APts < StartOf(sp) || APts > EndOf(sp)) return;
    for (unsigned i = 0; i < sp.Sub->num_rects; ++i)
        BlendSubtitleRect(AOverlay, sp.Sub->rects[i]);
}
