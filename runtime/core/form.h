// A window built from its description: controls, Show, Hide, centring and drawing on it.

#pragma once

#include <runtime/core/canvas.h>
#include <runtime/description/window_description.h>

#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace runtime {

class HelpWindow;
class OptionArray;
class Program;

// A window built from its description (window_description.h). It belongs to the program that
// exists when it is created (program.h). Creating one reads the description; the first Show loads
// it: builds the controls, runs Load, then shows it. Later it is only hidden and shown, and keeps
// what its controls hold.
//
// A window without persistent drawing shows its background colour and background picture;
// PaintPicture draws on top of them until the window is next shown or resized. A window made
// larger than memory allows keeps its surface, shows its background beyond it, and reports the
// shortage once the event loop is idle.
//
// F1 opens the window's help (helpText) with the program's About part; Escape closes it.
class Form : public QWidget {
    Q_OBJECT

public:
    explicit Form(const QString& descriptionFile);
    ~Form() override;

    // The window class's name, as its description gives it.
    const QString& name() const { return m_description.name; }
    bool isLoaded() const { return m_loaded; }

    // Loads the window if it is not loaded (Load runs inside), then shows it modeless.
    void Show();
    void Hide();

    runtime::ScaleMode ScaleMode() const { return m_canvas.scaleMode(); }
    void setScaleMode(runtime::ScaleMode mode);
    // The inner (client) size in the scale unit.
    float ScaleWidth() const { return m_canvas.scaleWidth(); }
    float ScaleHeight() const { return m_canvas.scaleHeight(); }

    void PaintPicture(const Picture& picture, float x1, float y1, float width1, float height1,
                      std::int16_t x2, std::int16_t y2, float width2, float height2,
                      std::int32_t opcode);

    const Canvas& canvas() const { return m_canvas; }
    // The client area's size in screen pixels: as the description gives it, or what the window
    // covers once resized to another size.
    QSize screenSize() const;

    // A control by name, for code that knows its kind. Throws RuntimeError (Fault) when the
    // window is not loaded, has no such control, or it is of another kind.
    template <class T> T* control(const QString& controlName) const
    {
        auto* found = dynamic_cast<T*>(findControl(controlName));
        if (!found) {
            throwNoSuchControl(controlName);
        }
        return found;
    }
    OptionArray* controlArray(const QString& arrayName) const;

    // Opens the window's help beside it, in front of it; the window waits while it is open.
    void showHelp();
    // The help window, once F1 has opened it; null before.
    HelpWindow* helpWindow() const { return m_help; }

    // An action of the window's, which a menu may offer too: pressing `keys` while the window is
    // active, or triggering the action, runs `handler` as an event of the window's. The window
    // owns it.
    QAction* action(const QString& text, const QKeySequence& keys, std::function<void()> handler);

protected:
    // What the window's help says (rich text): what the window shows and the keys it takes.
    virtual QString helpText() const { return {}; }
    // The window's Load event.
    virtual void Load() {}
    // Called once the controls exist and before Load: fetch them and attach the handlers.
    virtual void bindControls() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    // Makes the control a description gives, with the settings of its kind, by the function for
    // its kind.
    QWidget* createControl(const ControlDescription& description);
    QWidget* createCommandButton(const ControlDescription& description);
    QWidget* createOptionButton(const ControlDescription& description);
    QWidget* createTextBox(const ControlDescription& description);
    QWidget* createPictureBox(const ControlDescription& description);
    void place();
    void centre(QMargins frame);
    void fitToFrame();
    QWidget* findControl(const QString& controlName) const;
    [[noreturn]] void throwNoSuchControl(const QString& controlName) const;

    Program& m_program;
    WindowDescription m_description;
    Canvas m_canvas;
    // The client size the description gives, in screen pixels, and the logical size it became.
    QSize m_screenSize;
    QSize m_placedSize;
    bool m_loaded = false;
    bool m_placed = false;
    // From the first showing until the window manager's frame shows: the frame the window was
    // centred with.
    std::optional<QMargins> m_assumedFrame;
    std::map<QString, QWidget*> m_controls;
    std::map<QString, std::unique_ptr<OptionArray>> m_arrays;
    HelpWindow* m_help = nullptr;
};

} // namespace runtime
