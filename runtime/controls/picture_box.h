// A picture box: Picture, FillStyle, FillColor, AutoRedraw, hDC, PaintPicture, its border and its
// context menu.

#pragma once

#include <runtime/core/canvas.h>
#include <runtime/core/scale_mode.h>
#include <runtime/pictures/picture.h>

#include <gdi/brush.h>

#include <QList>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cstdint>

class QAction;
class QMenu;

namespace runtime {

class EventBoundary;

// A picture box: a sunken border two screen pixels wide around a canvas (canvas.h) that shows the
// stored picture on the background colour and whatever is drawn on it, each of its pixels on one
// screen pixel. The box is as many screen pixels large as its window placed it, whatever the
// screen pixel ratio; at a fractional ratio its widget may reach a screen pixel further, where
// the window shows through. With AutoRedraw on, drawing goes to a persistent image that the box
// keeps and repaints from; with it off, drawing lasts until the box is next hidden and shown, or
// resized. When memory for a larger surface runs
// out, the box keeps the one it has, shows its background beyond it, and reports the shortage
// once the event loop is idle.
//
// Its context menu copies what the box shows to the clipboard or saves it into a file
// (picture_export.h); the window may add items of its own. The box whose result the window
// offers takes the window's Ctrl+C and Ctrl+S as well.
//
// For a screen reader the box describes itself (its accessible description): what the last
// drawing did, named after the command that ran it (drawing_description.h), and the picture it
// holds. Every drawing announces the description anew, through PaintPicture or through its
// device context by BitBlt (seen when the box is refreshed or repainted).
class PictureBox : public QWidget {
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent);

    // The stored picture.
    runtime::Picture Picture() const { return m_canvas.picture(); }
    // Shows `picture` in place of the stored picture and of anything drawn.
    void setPicture(const runtime::Picture& picture);
    // A picture of what the box shows. Throws RuntimeError (Cause::OutOfMemory) when memory for
    // it runs out.
    runtime::Picture Image() const { return m_canvas.image(); }

    runtime::ScaleMode ScaleMode() const { return m_canvas.scaleMode(); }
    void setScaleMode(runtime::ScaleMode mode);
    // The inner size in the scale unit.
    float ScaleWidth() const { return m_canvas.scaleWidth(); }
    float ScaleHeight() const { return m_canvas.scaleHeight(); }

    bool AutoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool on);

    // Colours as 0x00BBGGRR.
    void setBackColor(std::int32_t color);
    void setFillColor(std::int32_t color);
    void setFillStyle(gdi::FillStyle style);

    // The device context of the persistent image with AutoRedraw on, else of what the box shows.
    std::int32_t hDC() const;

    void PaintPicture(const runtime::Picture& picture, float x1, float y1, float width1,
                      float height1, std::int16_t x2, std::int16_t y2, float width2, float height2,
                      std::int32_t opcode);

    // Repaints the box now from what it holds.
    void Refresh();

    const Canvas& canvas() const { return m_canvas; }

    // Places the box at `pixels`, in screen pixels of its window's client area.
    void setScreenGeometry(const QRect& pixels);
    // The box's size in screen pixels: as placed, or what its widget covers once resized otherwise.
    QSize screenSize() const;
    // Where the canvas shows, inside the border, in screen pixels of the window's client area.
    QRect innerScreenRect() const;
    // Adds `action` to the context menu, after the box's own items; the box does not own it.
    void addContextAction(QAction* action);
    // What the context menu offers, in its order: "Copy picture", "Save picture as…", then the
    // actions added.
    QList<QAction*> contextActions() const;
    // Ctrl+C and Ctrl+S anywhere in the box's window copy and save what this box shows, and its
    // context menu shows those keys. A control that takes such a key itself keeps it: in a text
    // box Ctrl+C copies its text.
    void takeWindowShortcuts();
    // What the stored picture shows, in words, in place of its file's name, until the next
    // picture is set.
    void setPictureDescription(const QString& what);

signals:
    // What the box shows or draws with may have changed: its picture, what was drawn on it, its
    // brush or its size. Drawing through hDC() reaches the box unseen, so Refresh() counts too.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The size of what shows inside the border, in screen pixels.
    QSize innerScreenSize() const;
    void copyPicture();
    void savePicture();
    // Takes in the BitBlts through the device context since the last look.
    void noticeBlits();
    void describe(const QString& drawing);

    EventBoundary& m_events;
    Canvas m_canvas;
    bool m_autoRedraw = false;
    // The size setScreenGeometry gave, and the logical size it chose for it.
    QSize m_screenSize;
    QSize m_placedSize;
    QAction* m_copyAction;
    QAction* m_saveAction;
    QList<QAction*> m_addedActions;
    QMenu* m_menu = nullptr;
    QString m_pictureWords;
    QString m_drawingWords;
    std::uint64_t m_blitsSeen = 0;
};

} // namespace runtime
