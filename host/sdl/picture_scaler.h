// The picture in 0xRRGGBB words brought to the size it is shown at in the
// window, by the spread of picture_fit.h, in plain code: what reaches the
// renderer is already at the window's size and is copied one to one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/sdl/picture_fit.h"
#include "platform/machine.h"

namespace host {

class PictureScaler {
public:
    // The size the picture is brought to; the spreads are worked out anew
    // only when it changes.
    void setSize(int width, int height);
    int width() const { return int(columns_.size()); }
    int height() const { return int(rows_.size()); }

    // picture: 320 × 200 words, row by row. out: height() rows of width()
    // words, each row pitchWords after the one before.
    void scale(const uint32_t* picture, uint32_t* out, int pitchWords) {
        scaleRows(picture, {0, height()}, out, pitchWords);
    }

    // Window rows [first, end).
    struct RowSpan {
        int first, end;
    };

    // Only the window rows of `rows`, written from `out` on (which stands for
    // window row rows.first): what the rest of out holds is left as it is.
    void scaleRows(const uint32_t* picture, RowSpan rows, uint32_t* out, int pitchWords);

    // One entry a picture row.
    using ChangedRows = std::array<bool, platform::screenHeight>;

    // The window rows that show any of the picture rows marked in `changed`,
    // as the fewest spans, top to bottom; valid until the next call.
    std::span<const RowSpan> rowsShowing(const ChangedRows& changed);

    // Those window rows scaled again into out, which stands for window row 0;
    // the rest of out is left as it is. Returns the spans written.
    std::span<const RowSpan> scaleChanged(const uint32_t* picture, const ChangedRows& changed, uint32_t* out,
                                          int pitchWords) {
        const std::span<const RowSpan> spans = rowsShowing(changed);
        for (const RowSpan& rows : spans) scaleRows(picture, rows, out + size_t(rows.first) * pitchWords, pitchWords);
        return spans;
    }

private:
    // What the spread of a row makes of one picture pixel: this many window
    // pixels showing it alone, then one mixing it with the next (weight > 0).
    struct Run {
        int copies = 0;
        int mixWeight = 0;
    };

    void spreadRow(const uint32_t* in, uint32_t* wide) const;
    // Picture row pictureRow spread to width() words, in one of two rows kept.
    const uint32_t* spreadRowOf(const uint32_t* picture, int pictureRow);

    std::vector<Tap> columns_, rows_;
    std::vector<Run> columnRuns_;            // one a picture pixel
    int repeat_ = 0;                         // window pixels a picture pixel when the width is a multiple, else 0
    std::vector<uint32_t> wideRows_;         // two picture rows spread to width() words, by the row's parity
    std::array<int, 2> spreadFrom_{-1, -1};  // the picture row each holds
    std::array<uint32_t, platform::screenWidth> mixed_{};  // two picture rows mixed
    // Room for rowsShowing's answer: spans are apart, so each holds a changed
    // picture row of its own.
    std::array<RowSpan, platform::screenHeight> spans_{};
};

}  // namespace host
