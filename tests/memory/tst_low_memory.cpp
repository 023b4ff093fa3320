// The program on a machine with little memory left.
//
// Capped: once the raster operation window is open and drawn on, the process caps its own address
// space a little above what it holds. Restoring a photo whose pixels do not fit then says that
// memory ran out and how much the photo needs; the program runs on with Picture2 as it was, and a
// picture that fits restores afterwards. A window made larger than memory allows keeps what it
// shows and says so too, and the operation explorer that has no memory for its cells does not
// open.
//
// Failing allocations: for each kind of call from the toolkit into the program (a Click, a Change,
// a key, the focus, painting, resizing, closing, a context menu, an error's message box, the
// operation explorer's opening and a key in its grid), the allocation that fails is each one made
// inside the call in turn, in a process of its own forked for it. Each run either says that memory
// ran out and runs on holding what it held, or ends with exit status 1; none aborts, and no
// exception reaches the toolkit. Allocations the toolkit makes for itself, whose failure it cannot
// survive, are kept out and listed.

#include "failing_allocation.h"
#include "window_test_support.h"

#include <explorer/operation_explorer.h>
#include <explorer/operation_grid.h>
#include <rop_window/form3.h>
#include <runtime/core/app_object.h>
#include <runtime/pictures/memory_size.h>
#include <support/address_sanitizer.h>
#include <support/exif_orientation.h>
#include <support/picture_fixtures.h>

#include <gdi/surface.h>

#include <QBuffer>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFocusEvent>
#include <QImage>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <vector>

using runtime::defaultInstance;
using runtime::RuntimeError;
using namespace testing_support;

namespace {

// What the program may still take once capped: room for a message and a small picture, not
// for the photo below (5000 x 4000 pixels, 76 MiB decoded). The turned photo (27 MiB) fits,
// but turning it upright needs as much again.
constexpr qint64 kHeadroom = 40ll << 20;
constexpr QSize kPhoto(5000, 4000);
constexpr QSize kTurnedPhoto(3000, 2400);

// A field of /proc/self/status in bytes.
qint64 statusBytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return 0;
    }
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).trimmed().split(' ').front().toLongLong() * 1024;
        }
    }
    return 0;
}

// The file "Restore image" reads: foto_ru.jpg in the folder the program calls its own, which
// the test points at a folder of its own.
QString pictureFile()
{
    return runtime::App.Path() + QStringLiteral("/foto_ru.jpg");
}

// Shading with grain, as a photo has.
QImage photo(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    std::uint32_t noise = 7;
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            row[x] = qRgb(x * 255 / size.width(), y * 255 / size.height(), int(noise >> 24));
        }
    }
    return image;
}

QByteArray jpeg(const QImage& image)
{
    return encoded(image, "JPEG", 90);
}

// What a picture box shows, read from its surface.
QImage shownBy(const runtime::PictureBox* box)
{
    return runtime::imageOf(box->canvas().surface()).copy();
}

// --- Failing allocations ---

// A kind of call from the toolkit, as a person or the system makes it: `setUp` brings a new
// program to where the call is made (in the test's process, counting nothing), `act` makes the
// call (in a forked process, counting), and `again`, when given, puts back what the toolkit
// itself holds (a widget's size, a text box's text) before the call is made once more.
struct Handler {
    std::function<void()> setUp;
    std::function<void()> act;
    std::function<void()> again;
};

// Picture2's part that a run compares: the size it had before the call, since a box that grows
// keeps what it showed at its top-left.
QSize g_comparedSize;

// What the program holds that a run must not lose: the windows on screen and, in the raster
// operation window, the code in effect, the selected option, Picture2's picture and pixels, and
// whether its operation explorer is open (or only half made) and which operation it selects.
QByteArray held()
{
    QByteArray state = visibleWindows().join(u',').toUtf8();
    for (runtime::Form* form : program().windows().existing()) {
        auto* window = qobject_cast<Form3*>(form);
        if (!window || !window->isLoaded()) {
            continue;
        }
        const runtime::OptionButton* selected = window->Option1->selected();
        const QImage shown = shownBy(window->Picture2).copy(QRect(QPoint(0, 0), g_comparedSize));
        const gdi::Surface* picture = window->Picture2->Picture().surface();
        const QImage stored = picture ? runtime::imageOf(*picture) : QImage();
        state += '|' + window->CurrentOpCode.toUtf8() + '|' +
                 QByteArray::number(selected ? selected->index() : -1) + '|' +
                 QByteArray::number(qHash(QByteArrayView(
                     reinterpret_cast<const char*>(stored.constBits()), stored.sizeInBytes()))) +
                 '|' +
                 QByteArray::number(qHash(QByteArrayView(
                     reinterpret_cast<const char*>(shown.constBits()), shown.sizeInBytes())));
        if (const explorer::OperationExplorer* opened = explorer::OperationExplorer::of(*window)) {
            state += opened->isVisible()
                         ? "|explorer at " + QByteArray::number(opened->grid().selected())
                         : QByteArray("|explorer hidden");
        }
    }
    return state;
}

// What a run in its own process tells the test, in memory both share.
struct ChildRun {
    long allocations = 0;
    bool failed = false;
    bool endedByProgram = false;
    // Of a run in which nothing failed: the reports it showed and what the program held after.
    int reportsUndisturbed = 0;
    std::size_t heldUndisturbed = 0;
    failing_allocation::Site site;
    // Where a run that ended by a signal was then.
    failing_allocation::Site signalSite;
    // Of the run in which nothing failed: which allocations were made inside a call of the
    // toolkit into the program, by number; only those are failed. Past the end, all are.
    static constexpr long kMarked = 8192;
    bool inside[kMarked + 1] = {};
};

// The shared record of the run this process is, or the test's own before it forks.
ChildRun* g_child = nullptr;
// Of the run in which nothing failed, known before the others are forked.
int g_reportsUndisturbed = 0;
std::size_t g_heldUndisturbed = 0;

// How a run ends.
enum ChildStatus {
    kRanOn = 0,
    kEnded = 1,
    kBroken = 2,
    // The allocation to fail is not inside a call of the toolkit into the program: no frame of
    // the event boundary is on the stack (the test's own event sending, the toolkit's own work
    // before or after the call).
    kOutside = 3,
    // An exception left the call and went on into the toolkit: the program let it cross.
    kEscaped = 4,
};

QByteArray symbolOf(void* address)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_sname) {
        return QByteArray(info.dli_fname ? info.dli_fname : "?") + '+' +
               QByteArray::number(quintptr(address) - quintptr(info.dli_fbase), 16);
    }
    return info.dli_sname;
}

QByteArray demangled(const QByteArray& symbol)
{
    int status = 0;
    char* name = abi::__cxa_demangle(symbol.constData(), nullptr, nullptr, &status);
    const QByteArray result = status == 0 ? QByteArray(name) : symbol;
    std::free(name);
    return result;
}

QString describe(const failing_allocation::Site& site)
{
    QStringList frames;
    for (int i = 1; i < site.count && frames.size() < 12; ++i) {
        frames << QString::fromUtf8(demangled(symbolOf(site.frames[i])).left(100));
    }
    return frames.join(QStringLiteral("\n    "));
}

// Whether `symbol`, a mangled name, belongs to the toolkit: its outermost name starts with Q or
// qt (QWidget::..., QHashPrivate::..., qt_...), as the toolkit's inline code in its headers does.
bool isToolkitSymbol(const char* symbol)
{
    if (std::strncmp(symbol, "_Z", 2) != 0) {
        return false;
    }
    const char* name = symbol + 2;
    if (*name == 'N') {
        ++name;
        while (*name == 'r' || *name == 'V' || *name == 'K') {
            ++name;
        }
    }
    while (*name >= '0' && *name <= '9') {
        ++name;
    }
    return *name == 'Q' || std::strncmp(name, "qt", 2) == 0;
}

// The toolkit's function that made the failing allocation, or nothing when the program's own
// code made it: from the caller of operator new outwards, the first frame in the toolkit's
// libraries or in this executable decides (the C and C++ libraries' frames are passed over); in
// the executable, the toolkit's inline code from its headers counts as the toolkit's.
QByteArray toolkitAllocator(const failing_allocation::Site& site)
{
    Dl_info self{};
    dladdr(reinterpret_cast<void*>(&toolkitAllocator), &self);
    int first = 1;
    for (int i = 0; i < site.count; ++i) {
        if (site.frames[i] == site.caller) {
            first = i;
            break;
        }
    }
    for (int i = first; i < site.count; ++i) {
        Dl_info info{};
        ElfW(Sym)* entry = nullptr;
        if (!dladdr1(site.frames[i], &info, reinterpret_cast<void**>(&entry), RTLD_DL_SYMENT)) {
            continue;
        }
        if (info.dli_fbase == self.dli_fbase) {
            const bool named =
                info.dli_sname && entry &&
                quintptr(site.frames[i]) - 1 < quintptr(info.dli_saddr) + entry->st_size;
            if (named && isToolkitSymbol(info.dli_sname)) {
                return demangled(info.dli_sname).left(120);
            }
            return {};
        }
        if (info.dli_fname && std::strstr(info.dli_fname, "libQt6")) {
            return demangled(symbolOf(site.frames[i])).left(120);
        }
    }
    return {};
}

// The code of the event boundary's two ways in, where the toolkit enters the program: events
// and the other calls.
struct CodeRange {
    quintptr begin = 0;
    quintptr end = 0;
};
CodeRange g_boundary[2];

// Finds the boundary's functions by name; false when one is missing.
bool findTheBoundary()
{
    const char* const names[] = {"_ZN7runtime13EventBoundary8runEventENS0_4CallE",
                                 "_ZN7runtime13EventBoundary8runEntryENS0_4CallE"};
    for (int i = 0; i < 2; ++i) {
        void* function = dlsym(RTLD_DEFAULT, names[i]);
        Dl_info info{};
        ElfW(Sym)* entry = nullptr;
        if (!function ||
            !dladdr1(function, &info, reinterpret_cast<void**>(&entry), RTLD_DL_SYMENT) || !entry) {
            return false;
        }
        g_boundary[i] = {quintptr(function), quintptr(function) + entry->st_size};
    }
    return true;
}

// Whether a frame of the event boundary is on the stack.
bool insideTheBoundary(void* const* frames, int count)
{
    for (int i = 1; i < count; ++i) {
        const quintptr address = quintptr(frames[i]) - 1;
        for (const CodeRange& range : g_boundary) {
            if (address >= range.begin && address < range.end) {
                return true;
            }
        }
    }
    return false;
}

void markInside(long number, const failing_allocation::Site& site)
{
    if (number <= ChildRun::kMarked) {
        g_child->inside[number] = insideTheBoundary(site.frames, site.count);
    }
}

// Decides, at the allocation to fail, whether it is one the program answers for.
bool failHere(const failing_allocation::Site& site)
{
    if (!insideTheBoundary(site.frames, site.count)) {
        _exit(kOutside);
    }
    g_child->site = site;
    return true;
}

// std::terminate: an exception met a function that lets none pass. When the event boundary is
// no longer on the stack, the exception had left the program's call and gone on into the
// toolkit. (One stopped under the boundary, inside the toolkit's own code, is the toolkit's; the
// boundary's own report is proved not to throw by aReportThatCannotBeShownEndsWithStatus1.)
[[noreturn]] void onTerminate()
{
    void* frames[failing_allocation::Site::kMaxFrames];
    const int count = backtrace(frames, failing_allocation::Site::kMaxFrames);
    if (!insideTheBoundary(frames, count)) {
        std::fputs("an exception left the event boundary and met std::terminate\n", stderr);
        _exit(kEscaped);
    }
    std::abort();
}

void onSignal(int signal)
{
    g_child->signalSite.count =
        backtrace(g_child->signalSite.frames, failing_allocation::Site::kMaxFrames);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Reports shown in message boxes, which close themselves once shown.
struct Report {
    bool fault;
    QString text;
};

// Runs in the forked process: makes the call with the `failAt`-th allocation failing (0: none),
// checks what came of it and ends the process with a ChildStatus.
[[noreturn]] void runChild(const Handler& handler, long failAt, const QByteArray& heldBefore)
{
    // In place of the test library's crash handlers, which would start a debugger here.
    for (const int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGALRM}) {
        std::signal(signal, onSignal);
    }
    std::set_terminate(onTerminate);
    // The reports are shown as the program shows them, in a message box, read and closed by a
    // timer made before the counting starts.
    program().errors().setPresenter({});
    std::vector<Report> reports;
    reports.reserve(16);
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&reports] {
        const failing_allocation::Suspended suspended;
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            reports.push_back({box->icon() == QMessageBox::Critical, box->text()});
            box->done(QMessageBox::Ok);
        }
    });
    closer.start();
    const auto broken = [](const QString& what) {
        std::fprintf(stderr, "%s\n", qPrintable(what));
        _exit(kBroken);
    };
    const auto callAndSettle = [&] {
        try {
            handler.act();
            // Painting and reports that wait for the event loop.
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::processEvents();
            }
        } catch (...) {
            failing_allocation::disarm();
            std::fputs("an exception came back through the toolkit\n", stderr);
            _exit(kEscaped);
        }
    };

    failing_allocation::setDecide(failAt ? failHere : nullptr);
    failing_allocation::setObserve(failAt ? nullptr : markInside);
    failing_allocation::arm(failAt);
    callAndSettle();
    g_child->allocations = failing_allocation::disarm();
    g_child->failed = failing_allocation::failed();

    if (program().hasEnded()) {
        g_child->endedByProgram = true;
        _exit(program().exitCode() == 1 ? kEnded : kBroken);
    }
    if (failAt == 0) {
        g_child->reportsUndisturbed = int(reports.size());
        g_child->heldUndisturbed = qHash(held());
        _exit(kRanOn);
    }
    // Painting and layout vary a little from run to run: a run may make fewer allocations than
    // the one counted, and then must end as it did.
    if (!g_child->failed) {
        if (!reports.empty() || qHash(held()) != g_heldUndisturbed) {
            broken(QStringLiteral("allocation %1 was never made, and the run ended otherwise")
                       .arg(failAt));
        }
        _exit(kRanOn);
    }
    // An allocation that may fail (the nothrow forms) and whose caller did without it.
    if (failing_allocation::failedAt().nothrow && reports.empty() &&
        qHash(held()) == g_heldUndisturbed) {
        _exit(kRanOn);
    }
    // Memory is reported once, as an error the program runs on from; the call's own reports may
    // have come before.
    const auto isMemory = [](const Report& report) {
        return report.text.startsWith(QStringLiteral("Memory ran out"));
    };
    const auto memory = std::find_if(reports.begin(), reports.end(), isMemory);
    if (std::count_if(reports.begin(), reports.end(), isMemory) != 1 || memory->fault ||
        int(reports.size()) > g_reportsUndisturbed + 1) {
        broken(QStringLiteral("the program runs on, but did not say once that memory ran out: "
                              "%1 reports, the first \"%2\"")
                   .arg(reports.size())
                   .arg(reports.empty() ? QString() : reports[0].text));
    }
    // Either the call failed and changed nothing, or it was done and what failed came after it
    // (painting what it drew, say).
    if (qHash(held()) == g_heldUndisturbed) {
        _exit(kRanOn);
    }
    if (held() != heldBefore) {
        broken(QStringLiteral("the program runs on, but lost what it held: %1, before %2")
                   .arg(QString::fromUtf8(held()), QString::fromUtf8(heldBefore)));
    }
    // It runs on: the same call, nothing failing, ends as a run where nothing failed does.
    reports.clear();
    if (handler.again) {
        handler.again();
    }
    callAndSettle();
    if (program().hasEnded() || int(reports.size()) != g_reportsUndisturbed ||
        qHash(held()) != g_heldUndisturbed) {
        broken(QStringLiteral("made once more, the call did not end as before: %1 reports, "
                              "holding %2")
                   .arg(reports.size())
                   .arg(QString::fromUtf8(held())));
    }
    _exit(kRanOn);
}

// A run in a process of its own, with its record and the file its stderr goes to.
struct Run {
    pid_t pid = 0;
    long failAt = 0;
    ChildRun* record = nullptr;
    QString errorFile;
    QElapsedTimer clock;
    int status = 0;
    bool alarmed = false;

    void start(const Handler& handler, long n, const QByteArray& heldBefore)
    {
        failAt = n;
        alarmed = false;
        *record = ChildRun();
        std::fflush(nullptr);
        g_child = record;
        pid = fork();
        if (pid == 0) {
            const int file =
                open(QFile::encodeName(errorFile).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(file, STDERR_FILENO);
            runChild(handler, n, heldBefore);
        }
        clock.start();
    }

    // Whether the run is over; one that hangs is made to say where, then ended.
    bool poll()
    {
        if (pid <= 0) {
            return true;
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = 0;
            return true;
        }
        if (!alarmed && clock.elapsed() > kHang) {
            kill(pid, SIGALRM);
            alarmed = true;
        } else if (alarmed && clock.elapsed() > kHang + 200) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            pid = 0;
            return true;
        }
        return false;
    }

    QString errors() const
    {
        QFile file(errorFile);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // A run takes milliseconds; one still going after this long is stuck.
    static constexpr qint64 kHang = 2000;
};

} // namespace

Q_DECLARE_METATYPE(Handler)

class tst_LowMemory : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void everyAllocationOfAHandlerMayFail_data();
    void everyAllocationOfAHandlerMayFail();
    void aReportThatCannotBeShownEndsWithStatus1();
    void restoringAPhotoThatDoesNotFitKeepsPicture2();
    void aWindowTooLargeForMemoryKeepsWhatItShows();
    void explorerWithoutMemoryForItsCellsDoesNotOpen();

private:
    // A new program with the raster operation window open and a drawing on Picture2.
    void openDrawnWindow();
    // Caps the address space a little above what the process holds now.
    void capMemory();

    QTemporaryDir m_folder;
    Form3* m_window = nullptr;
    QByteArray m_turnedPhoto;
    rlimit m_limitBefore{};
    bool m_capped = false;
};

void tst_LowMemory::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QVERIFY2(findTheBoundary(), "the event boundary's functions are not among the symbols");
}

void tst_LowMemory::cleanup()
{
    if (m_capped) {
        setrlimit(RLIMIT_AS, &m_limitBefore);
        m_capped = false;
    }
    m_window = nullptr;
    stopProgram();
}

void tst_LowMemory::openDrawnWindow()
{
    startProgram();
    program().setAppPath(m_folder.path());
    QTest::mouseClick(defaultInstance<Form1>().Command2, Qt::LeftButton);
    m_window = &defaultInstance<Form3>();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Picture2 holds a drawing over its picture, which must survive.
    QTest::mouseClick(m_window->Command4, Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(reportedErrors().empty());
}

void tst_LowMemory::capMemory()
{
    QCOMPARE(getrlimit(RLIMIT_AS, &m_limitBefore), 0);
    const qint64 held = statusBytes("VmSize");
    QVERIFY(held > 0);
    const rlimit cap{rlim_t(held + kHeadroom), m_limitBefore.rlim_max};
    QCOMPARE(setrlimit(RLIMIT_AS, &cap), 0);
    m_capped = true;
}

void tst_LowMemory::everyAllocationOfAHandlerMayFail_data()
{
    QTest::addColumn<Handler>("handler");
    const auto window = [this] { return m_window; };
    const auto openWindow = [this] {
        openDrawnWindow();
        QVERIFY(writeFile(pictureFile(), jpeg(photo(QSize(60, 50)))));
    };
    const auto emptyCode = [window] { window()->Text1->setText(QString()); };
    QTest::newRow("Click: the menu opens the raster operation window")
        << Handler{[] { startProgram(); },
                   [] { QTest::mouseClick(defaultInstance<Form1>().Command2, Qt::LeftButton); },
                   {}};
    QTest::newRow("Click: Copy") << Handler{
        openWindow, [window] { QTest::mouseClick(window()->Command1, Qt::LeftButton); }, {}};
    QTest::newRow("Click: Copy 2") << Handler{
        openWindow, [window] { QTest::mouseClick(window()->Command4, Qt::LeftButton); }, {}};
    QTest::newRow("Click: Restore image") << Handler{
        openWindow, [window] { QTest::mouseClick(window()->Command3, Qt::LeftButton); }, {}};
    QTest::newRow("Click: an option") << Handler{
        openWindow,
        [window] {
            QTest::mouseClick(window()->Option1->Item(4), Qt::LeftButton, {}, QPoint(6, 10));
        },
        {}};
    QTest::newRow("Change: a key typed into the code box")
        << Handler{[openWindow, emptyCode] {
                       openWindow();
                       emptyCode();
                   },
                   [window] { QTest::keyClick(window()->Text1, Qt::Key_5); }, emptyCode};
    QTest::newRow("Undo: Ctrl+Z in the code box")
        << Handler{[openWindow, emptyCode, window] {
                       openWindow();
                       emptyCode();
                       QTest::keyClicks(window()->Text1, QStringLiteral("12"));
                   },
                   [window] { QTest::keyClick(window()->Text1, Qt::Key_Z, Qt::ControlModifier); },
                   {}};
    QTest::newRow("Key: Return on a command button") << Handler{
        openWindow, [window] { QTest::keyClick(window()->Command1, Qt::Key_Return); }, {}};
    QTest::newRow("Focus: Tab into the code box")
        << Handler{openWindow,
                   [window] {
                       QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
                       QApplication::sendEvent(window()->Text1, &focus);
                   },
                   {}};
    QTest::newRow("Paint: the window and its controls")
        << Handler{openWindow, [window] { window()->repaint(); }, {}};
    const QSize grown(40, 30);
    QTest::newRow("Resize: the window and Picture2 grow")
        << Handler{openWindow,
                   [window, grown] {
                       window()->Picture2->resize(window()->Picture2->size() + grown);
                       window()->resize(window()->size() + grown);
                   },
                   [window, grown] {
                       window()->Picture2->resize(window()->Picture2->size() - grown);
                       window()->resize(window()->size() - grown);
                       QCoreApplication::processEvents();
                   }};
    QTest::newRow("Close: the window's close button")
        << Handler{openWindow, [window] { window()->close(); }, {}};
    QTest::newRow("Context menu of the code box")
        << Handler{openWindow,
                   [window] {
                       QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(4, 4),
                                              window()->Text1->mapToGlobal(QPoint(4, 4)));
                       QApplication::sendEvent(window()->Text1, &menu);
                   },
                   {}};
    const auto activeWindow = [openWindow, window] {
        openWindow();
        QApplication::setActiveWindow(window());
        QVERIFY(QTest::qWaitForWindowActive(window()));
    };
    // The shortcut goes to the active window only; the report's message box may have taken that.
    QTest::newRow("Key: Ctrl+E opens the operation explorer") << Handler{
        activeWindow,
        [window] { QTest::keyClick(window()->windowHandle(), Qt::Key_E, Qt::ControlModifier); },
        [window] {
            QCoreApplication::processEvents();
            QApplication::setActiveWindow(window());
            static_cast<void>(QTest::qWaitForWindowActive(window()));
        }};
    const auto grid = [window] { return &explorer::OperationExplorer::of(*window())->grid(); };
    // A first digit goes to the start of its row; Home puts the selection and the typing back.
    QTest::newRow("Key: a digit in the operation explorer's grid")
        << Handler{[activeWindow, window] {
                       activeWindow();
                       QTest::keyClick(window()->windowHandle(), Qt::Key_E, Qt::ControlModifier);
                       QVERIFY(explorer::OperationExplorer::of(*window()));
                       QCoreApplication::processEvents();
                   },
                   [grid] { QTest::keyClick(grid(), Qt::Key_6); },
                   [grid] { QTest::keyClick(grid(), Qt::Key_Home); }};
    QTest::newRow("Report: Copy with a code that is no number, in a message box")
        << Handler{[openWindow, window] {
                       openWindow();
                       window()->Text1->setText(QString());
                       QTest::keyClick(window()->Text1, Qt::Key_X);
                   },
                   [window] { QTest::mouseClick(window()->Command1, Qt::LeftButton); },
                   {}};
}

void tst_LowMemory::everyAllocationOfAHandlerMayFail()
{
    QFETCH(Handler, handler);
    handler.setUp();
    QVERIFY(reportedErrors().empty());
    g_comparedSize = m_window ? QSize(m_window->Picture2->canvas().surface().width(),
                                      m_window->Picture2->canvas().surface().height())
                              : QSize();
    // Threads of the toolkit's pool would be missing in the forked processes.
    QThreadPool::globalInstance()->waitForDone();
    const QByteArray heldBefore = held();
    // Up to four runs at a time: most take milliseconds of processor, a stuck one none.
    constexpr int kRuns = 4;
    void* shared = mmap(nullptr, kRuns * sizeof(ChildRun), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    QVERIFY(shared != MAP_FAILED);
    const auto unmap = qScopeGuard([shared] {
        g_child = nullptr;
        munmap(shared, kRuns * sizeof(ChildRun));
    });
    Run runs[kRuns];
    for (int i = 0; i < kRuns; ++i) {
        runs[i].record = static_cast<ChildRun*>(shared) + i;
        runs[i].errorFile = m_folder.filePath(QStringLiteral("child-errors-%1.txt").arg(i));
    }

    runs[0].start(handler, 0, heldBefore);
    while (!runs[0].poll()) {
        usleep(200);
    }
    QVERIFY2(WIFEXITED(runs[0].status) && WEXITSTATUS(runs[0].status) == kRanOn,
             qPrintable(QStringLiteral("status %1, signal %2: %3\n  ended at\n    %4")
                            .arg(WIFEXITED(runs[0].status) ? WEXITSTATUS(runs[0].status) : -1)
                            .arg(WIFSIGNALED(runs[0].status) ? WTERMSIG(runs[0].status) : 0)
                            .arg(runs[0].errors(), describe(runs[0].record->signalSite))));
    const long allocations = runs[0].record->allocations;
    g_reportsUndisturbed = runs[0].record->reportsUndisturbed;
    g_heldUndisturbed = runs[0].record->heldUndisturbed;
    const std::vector<bool> inside(runs[0].record->inside,
                                   runs[0].record->inside + ChildRun::kMarked + 1);
    QVERIFY(allocations > 0);

    // Runs that did not end well after an allocation the toolkit made for itself: its widget and
    // text libraries are built without exceptions, so an allocation failing inside them unwinds
    // through code that cannot clean up, and the toolkit's state is lost from there. They are
    // kept out of the count and listed by the toolkit's function that allocated.
    long ranOn = 0;
    long ended = 0;
    long outside = 0;
    std::map<QByteArray, long> lostInsideTheToolkit;
    QString failure;
    // What came of a finished run; a message when it failed.
    const auto judge = [&](const Run& run) -> QString {
        const ChildRun& record = *run.record;
        const QString where = QStringLiteral("allocation %1 of %2 failing, made at\n    %3")
                                  .arg(run.failAt)
                                  .arg(allocations)
                                  .arg(describe(record.site));
        const int status = WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
        if (status == kRanOn) {
            ++ranOn;
            return {};
        }
        if (status == kOutside) {
            ++outside;
            return {};
        }
        if (status == kEnded) {
            // Unless the program ended itself, the report could not be shown, and the boundary
            // said so on stderr.
            if (!record.endedByProgram &&
                !run.errors().contains(QStringLiteral("could not be reported"))) {
                return run.errors() + u'\n' + where;
            }
            ++ended;
            return {};
        }
        const QByteArray allocator = toolkitAllocator(record.site);
        if (!allocator.isEmpty() && status != kEscaped) {
            ++lostInsideTheToolkit[allocator +
                                   (WIFSIGNALED(run.status)
                                        ? " (signal " + QByteArray::number(WTERMSIG(run.status)) +
                                              ')'
                                        : QByteArray(" (state lost)"))];
            return {};
        }
        return (WIFSIGNALED(run.status) ? QStringLiteral("signal %1: ").arg(WTERMSIG(run.status))
                                        : QStringLiteral("status %1: ").arg(status)) +
               run.errors() + u'\n' + where + QStringLiteral("\n  ended at\n    ") +
               describe(record.signalSite);
    };
    long next = 1;
    int running = 0;
    while ((next <= allocations && failure.isEmpty()) || running > 0) {
        for (Run& run : runs) {
            if (run.pid > 0 && run.poll()) {
                --running;
                const QString judged = judge(run);
                if (failure.isEmpty()) {
                    failure = judged;
                }
            }
            while (next <= std::min(allocations, ChildRun::kMarked) && !inside[next]) {
                ++outside;
                ++next;
            }
            if (run.pid == 0 && next <= allocations && failure.isEmpty()) {
                run.start(handler, next++, heldBefore);
                ++running;
            }
        }
        usleep(200);
    }
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    long lost = 0;
    for (const auto& [function, count] : lostInsideTheToolkit) {
        lost += count;
    }
    qInfo("%ld allocations: %ld ran on, %ld ended with status 1, %ld outside the program's "
          "calls, %ld lost inside the toolkit's own allocations:",
          allocations, ranOn, ended, outside, lost);
    for (const auto& [function, count] : lostInsideTheToolkit) {
        qInfo("  %ld in %s", count, function.constData());
    }
    QVERIFY(ranOn + ended > 0);
}

// The boundary throws nothing, not even when the error's report cannot be made: the program
// writes one line to stderr and ends with status 1, instead of std::terminate.
void tst_LowMemory::aReportThatCannotBeShownEndsWithStatus1()
{
    startProgram();
    const QString errorFile = m_folder.filePath(QStringLiteral("report-errors.txt"));
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int file =
            open(QFile::encodeName(errorFile).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, STDERR_FILENO);
        std::signal(SIGABRT, SIG_DFL);
        program().errors().setPresenter([](const RuntimeError&) { throw std::bad_alloc(); });
        program().events().raise([] {
            throw RuntimeError(RuntimeError::Cause::UserInput, RuntimeError::Code::TypeMismatch,
                               QStringLiteral("The code \"x\" is not a number."));
        });
        _exit(0);
    }
    QVERIFY(child > 0);
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QFile file(errorFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString errors = QString::fromUtf8(file.readAll());
    QVERIFY2(WIFEXITED(status), qPrintable(errors));
    QCOMPARE(WEXITSTATUS(status), 1);
    QVERIFY2(errors.contains(QStringLiteral("could not be reported, so the program ends: The code "
                                            "\"x\" is not a number.")),
             qPrintable(errors));
}

void tst_LowMemory::restoringAPhotoThatDoesNotFitKeepsPicture2()
{
    if (kAddressSanitizer) {
        QSKIP("AddressSanitizer reserves its shadow memory in the address space");
    }
    openDrawnWindow();
    QVERIFY(writeFile(pictureFile(), jpeg(photo(kPhoto))));
    m_turnedPhoto = testing_support::withOrientation(jpeg(photo(kTurnedPhoto)), 6);
    capMemory();
    const runtime::Picture pictureBefore = m_window->Picture2->Picture();
    const QImage shownBefore = shownBy(m_window->Picture2);

    QTest::mouseClick(m_window->Command3, Qt::LeftButton);
    QCOMPARE(reportedErrors().size(), std::size_t(1));
    const RuntimeError error = reportedErrors().front();
    reportedErrors().clear();
    QCOMPARE(error.cause(), RuntimeError::Cause::OutOfMemory);
    QCOMPARE(error.code(), RuntimeError::Code::OutOfMemory);
    const QString needed =
        QStringLiteral("memory ran out. Its 5000 x 4000 pixels need %1")
            .arg(runtime::memorySize(gdi::Surface::bytesFor(kPhoto.width(), kPhoto.height())));
    QVERIFY2(error.message().contains(needed), qPrintable(error.message()));
    QVERIFY2(error.message().contains(QDir::toNativeSeparators(pictureFile())),
             qPrintable(error.message()));
    QVERIFY2(!error.message().contains(QStringLiteral("damaged")), qPrintable(error.message()));

    QVERIFY(!program().hasEnded());
    QCOMPARE(visibleWindows(), QStringList{"Form3"});
    QCOMPARE(m_window->Picture2->Picture().surface(), pictureBefore.surface());
    QCOMPARE(shownBy(m_window->Picture2), shownBefore);

    // Memory that runs out after the decoding, for the turn, is told the same way.
    QVERIFY(writeFile(pictureFile(), m_turnedPhoto));
    QTest::mouseClick(m_window->Command3, Qt::LeftButton);
    QCOMPARE(reportedErrors().size(), std::size_t(1));
    const RuntimeError turnError = reportedErrors().front();
    reportedErrors().clear();
    QCOMPARE(turnError.cause(), RuntimeError::Cause::OutOfMemory);
    const QString turnNeeded =
        QStringLiteral("memory ran out. Its 3000 x 2400 pixels need %1 to be turned upright")
            .arg(runtime::memorySize(
                2 * gdi::Surface::bytesFor(kTurnedPhoto.width(), kTurnedPhoto.height())));
    QVERIFY2(turnError.message().contains(turnNeeded), qPrintable(turnError.message()));
    QVERIFY(!program().hasEnded());
    QCOMPARE(m_window->Picture2->Picture().surface(), pictureBefore.surface());
    QCOMPARE(shownBy(m_window->Picture2), shownBefore);

    // A picture that fits restores, under the same cap.
    QImage small(48, 40, QImage::Format_RGB32);
    small.fill(qRgb(30, 160, 90));
    QVERIFY(writeFile(pictureFile(), jpeg(small)));
    QTest::mouseClick(m_window->Command3, Qt::LeftButton);
    QVERIFY2(reportedErrors().empty(),
             reportedErrors().empty() ? "" : reportedErrors().front().what());
    QCOMPARE(m_window->Picture2->Picture().width(), 48);
    QCOMPARE(m_window->Picture2->Picture().height(), 40);
    QVERIFY(shownBy(m_window->Picture2) != shownBefore);
}

void tst_LowMemory::aWindowTooLargeForMemoryKeepsWhatItShows()
{
    if (kAddressSanitizer) {
        QSKIP("AddressSanitizer reserves its shadow memory in the address space");
    }
    openDrawnWindow();
    capMemory();
    const QSize sizeBefore = m_window->size();
    const QSize surfaceBefore(m_window->canvas().surface().width(),
                              m_window->canvas().surface().height());
    QCOMPARE(surfaceBefore, sizeBefore);

    // 8000 x 8000 pixels of surface need 244 MiB.
    m_window->resize(8000, 8000);
    QTRY_COMPARE(reportedErrors().size(), std::size_t(1));
    const RuntimeError error = reportedErrors().front();
    reportedErrors().clear();
    QCOMPARE(error.cause(), RuntimeError::Cause::OutOfMemory);
    QVERIFY2(error.message().contains(QStringLiteral("Form3 cannot show 8000 x 8000 pixels, "
                                                     "which need 244 MiB")),
             qPrintable(error.message()));
    QCOMPARE(QSize(m_window->canvas().surface().width(), m_window->canvas().surface().height()),
             surfaceBefore);
    QVERIFY(!program().hasEnded());

    m_window->resize(sizeBefore);
    QCoreApplication::processEvents();
    QVERIFY(reportedErrors().empty());
    QCOMPARE(QSize(m_window->canvas().surface().width(), m_window->canvas().surface().height()),
             sizeBefore);
}

// With almost nothing left, Ctrl+E gives the memory message and opens no explorer; the window
// keeps what it shows, and once memory is back the explorer opens.
void tst_LowMemory::explorerWithoutMemoryForItsCellsDoesNotOpen()
{
    if (kAddressSanitizer) {
        QSKIP("AddressSanitizer reserves its shadow memory in the address space");
    }
    openDrawnWindow();
    capMemory();
    const QImage shownBefore = shownBy(m_window->Picture2);
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // Blocks of 256 KiB take what the cap leaves; one is given back, less than the cells need
    // on any screen.
    std::vector<void*> ballast;
    while (void* block = std::malloc(std::size_t(256) << 10)) {
        ballast.push_back(block);
    }
    if (!ballast.empty()) {
        std::free(ballast.back());
        ballast.pop_back();
    }
    QTest::keyClick(m_window->windowHandle(), Qt::Key_E, Qt::ControlModifier);
    const std::vector<RuntimeError> errors = reportedErrors();
    reportedErrors().clear();
    for (void* block : ballast) {
        std::free(block);
    }
    QCOMPARE(errors.size(), std::size_t(1));
    QCOMPARE(errors.front().cause(), RuntimeError::Cause::OutOfMemory);
    QVERIFY2(errors.front().message().startsWith(QStringLiteral("Memory ran out")),
             qPrintable(errors.front().message()));
    QVERIFY(!program().hasEnded());
    QVERIFY(!explorer::OperationExplorer::of(*m_window));
    QCOMPARE(shownBy(m_window->Picture2), shownBefore);

    QTest::keyClick(m_window->windowHandle(), Qt::Key_E, Qt::ControlModifier);
    QVERIFY2(reportedErrors().empty(),
             reportedErrors().empty() ? "" : reportedErrors().front().what());
    QVERIFY(explorer::OperationExplorer::of(*m_window));
}

QTEST_MAIN(tst_LowMemory)
#include "tst_low_memory.moc"
