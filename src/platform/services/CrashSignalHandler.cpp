#include "platform/services/CrashSignalHandler.h"

#include "platform/base/Clock.h"
#include "platform/base/FileIo.h"
#include "platform/services/CrashReport.h"
#include "platform/services/CrashReporter.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <mutex>
#include <ucontext.h>
#include <unistd.h>

namespace services::CrashSignalHandler {

namespace {

constexpr int kMaxFrames = 128;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};

// The custom text, double-buffered: an update fills the idle slot and then
// makes it current, and the handler copies the current slot and checks that
// its sequence (odd while written) did not move meanwhile.
struct TextSlot {
    std::atomic<uint32_t> sequence{0};
    std::atomic<size_t> length{0};
    char bytes[CrashReporter::kMaxCustomTextSize];
};

// Everything the handler reads, prepared before any crash.
struct HandlerState {
    char partialPath[PATH_MAX];
    char pendingPath[PATH_MAX];
    char header[4096]; // the system and application lines
    size_t headerLength;
    std::atomic<int64_t> clockOffsetNanoseconds{0};
    TextSlot slots[2];
    std::atomic<int> currentSlot{0};
    char textCopy[CrashReporter::kMaxCustomTextSize];
    std::atomic<bool> crashing{false};
    alignas(16) char alternateStack[128 * 1024];
};

HandlerState state;
std::mutex setupMutex; // installs and text updates take turns; the handler never takes it

const char* signalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    case SIGTRAP:
        return "SIGTRAP";
    default:
        return "UNKNOWN";
    }
}

// Formats into a small buffer and writes it out with write(2) only.
class SignalSafeWriter {
public:
    explicit SignalSafeWriter(int fd) : fd_(fd) {}
    ~SignalSafeWriter() { flush(); }

    void bytes(const char* data, size_t length) {
        for (size_t i = 0; i < length; ++i) {
            if (used_ == sizeof buffer_)
                flush();
            buffer_[used_++] = data[i];
        }
    }
    void text(const char* text) { bytes(text, std::strlen(text)); }
    void decimal(int64_t value, int minimumDigits = 1) {
        char digits[24];
        int count = 0;
        uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0 || count < minimumDigits);
        if (value < 0)
            digits[count++] = '-';
        while (count > 0)
            bytes(&digits[--count], 1);
    }
    void address(uint64_t value) {
        char digits[19] = {'0', 'x'};
        for (int i = 0; i < 16; ++i)
            digits[2 + i] = "0123456789abcdef"[(value >> (60 - 4 * i)) & 0xf];
        bytes(digits, 18);
    }
    void flush() {
        // A report that cannot be written is lost; nothing else can be done here.
        base::FileIo::writeAll(fd_, {reinterpret_cast<const uint8_t*>(buffer_), used_});
        used_ = 0;
    }

private:
    int fd_;
    char buffer_[512];
    size_t used_ = 0;
};

uint64_t contextInstruction(void* context) {
    auto* machine = &static_cast<ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    return static_cast<uint64_t>(machine->gregs[REG_RIP]);
#elif defined(__aarch64__)
    return machine->pc;
#else
    (void)machine;
    return 0;
#endif
}

// Only faults have an address; a signal sent by kill() or raise() carries the
// sender's process id in the same place, which would make equal crashes differ.
uint64_t faultAddress(const siginfo_t* info) {
    return info && info->si_code > 0 ? reinterpret_cast<uint64_t>(info->si_addr) : 0;
}

// The current custom text, copied into state.textCopy.
size_t copyCustomText() {
    for (int attempt = 0; attempt < 4; ++attempt) {
        auto& slot = state.slots[state.currentSlot.load()];
        uint32_t before = slot.sequence.load();
        if (before % 2 != 0)
            continue;
        size_t length = slot.length.load();
        std::memcpy(state.textCopy, slot.bytes, length);
        if (slot.sequence.load() == before)
            return length;
    }
    return 0;
}

void writeFrames(SignalSafeWriter& out, void* context) {
    void* frames[kMaxFrames];
    int count = ::backtrace(frames, kMaxFrames);
    uint64_t crashing = contextInstruction(context);
    // Start at the crashing instruction, leaving out the handler's own frames.
    int first = 1;
    for (int i = 0; i < count; ++i) {
        if (reinterpret_cast<uint64_t>(frames[i]) == crashing)
            first = i;
    }
    bool prepend = crashing != 0 && (first >= count || reinterpret_cast<uint64_t>(frames[first]) != crashing);
    out.text("frames ");
    out.decimal(std::max(0, count - first) + (prepend ? 1 : 0));
    out.text("\n");
    if (prepend) {
        out.address(crashing);
        out.text("\n");
    }
    for (int i = first; i < count; ++i) {
        out.address(reinterpret_cast<uint64_t>(frames[i]));
        out.text("\n");
    }
}

void writeReport(int signal, siginfo_t* info, void* context) {
    int fd = ::open(state.partialPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    int64_t nanoseconds = now.tv_sec * 1000000000LL + now.tv_nsec + state.clockOffsetNanoseconds.load();
    {
        SignalSafeWriter out(fd);
        out.bytes(CrashReport::kMagic.data(), CrashReport::kMagic.size());
        out.text("\nsignal ");
        out.decimal(signal);
        out.text(" ");
        out.text(signalName(signal));
        out.text("\ncode ");
        out.decimal(info ? info->si_code : 0);
        out.text("\naddress ");
        out.address(faultAddress(info));
        out.text("\ntime ");
        out.decimal(nanoseconds / 1000000000LL);
        out.text(".");
        out.decimal(nanoseconds % 1000000000LL, 9);
        out.text("\n");
        out.bytes(state.header, state.headerLength);
        size_t length = copyCustomText();
        out.text("text ");
        out.decimal(static_cast<int64_t>(length));
        out.text("\n");
        out.bytes(state.textCopy, length);
        out.text("\n");
        writeFrames(out, context);
        out.text("end\n");
    }
    ::fsync(fd);
    ::close(fd);
    ::rename(state.partialPath, state.pendingPath);
}

void handleCrash(int signal, siginfo_t* info, void* context) {
    // A second crash while writing the first goes straight to the default.
    if (!state.crashing.exchange(true))
        writeReport(signal, info, context);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    // Blocked while the handler runs, so it strikes on return.
    ::raise(signal);
}

bool copyPath(char (&target)[PATH_MAX], const std::filesystem::path& path) {
    const auto& text = path.native();
    if (text.size() >= PATH_MAX)
        return false;
    std::memcpy(target, text.c_str(), text.size() + 1);
    return true;
}

// Cuts at a character boundary: never inside a UTF-8 sequence.
size_t keptLength(std::string_view text) {
    if (text.size() <= CrashReporter::kMaxCustomTextSize)
        return text.size();
    size_t length = CrashReporter::kMaxCustomTextSize;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xc0) == 0x80)
        --length;
    return length;
}

// Called with setupMutex held.
void storeCustomText(std::string_view text) {
    int idle = 1 - state.currentSlot.load();
    auto& slot = state.slots[idle];
    size_t length = keptLength(text);
    slot.sequence.fetch_add(1);
    std::memcpy(slot.bytes, text.data(), length);
    slot.length = length;
    slot.sequence.fetch_add(1);
    state.currentSlot = idle;
}

} // namespace

base::Status arm(const std::filesystem::path& partial, const std::filesystem::path& pending, std::string_view header) {
    std::lock_guard lock(setupMutex);
    if (header.size() > sizeof state.header || !copyPath(state.partialPath, partial) ||
        !copyPath(state.pendingPath, pending))
        return base::Error::make(base::Error::kInvalidArgument, "crash reporter: folder path or texts too long");
    std::memcpy(state.header, header.data(), header.size());
    state.headerLength = header.size();

    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    double offset = base::Clock::current().unixTime() - (static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9);
    state.clockOffsetNanoseconds = static_cast<int64_t>(offset * 1e9);

    // The first backtrace() loads the unwinder, which allocates: do it now.
    void* warmUp[2];
    ::backtrace(warmUp, 2);

    stack_t stack{};
    stack.ss_sp = state.alternateStack;
    stack.ss_size = sizeof state.alternateStack;
    if (::sigaltstack(&stack, nullptr) != 0)
        return base::Error::make(base::Error::kIo, "crash reporter: no alternate signal stack");
    struct sigaction action {};
    action.sa_sigaction = handleCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) {
        if (::sigaction(signal, &action, nullptr) != 0)
            return base::Error::make(base::Error::kIo,
                                     std::string("crash reporter: cannot handle ") + signalName(signal));
    }
    return base::okStatus();
}

void setCustomText(std::string_view text) {
    std::lock_guard lock(setupMutex);
    storeCustomText(text);
}

} // namespace services::CrashSignalHandler
