// orlanda-cli batch: one command a line, run in one process, side by side where they touch
// different files.
#include "app/cli/batch_command.h"

#include "app/cli/cli_command.h"
#include "app/cli/cli_files.h"
#include "platform/system/regular_file.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace {

// 16 << 20 is 16,777,216 bytes; the same cap holds for a named file and for the standard input.
constexpr qint64 kMaxScriptBytes = qint64(16) << 20;
// Checked before each command is appended, so a script of 100000 commands is read and the next one
// is refused.
constexpr int kMaxCommands = 100000;
// How far past the first waiting command a worker looks for one it may start.
constexpr size_t kLookAhead = 256;

// Linear search of the command table by exact name, returning nullptr when no row matches. Later
// callers dereference the result unchecked; that holds only because ReadBatchScript refuses every
// line whose first word finds nothing.
const CliCommand* findCommand(const QString& name)
{
    for (const CliCommand& command : cliCommands()) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

QByteArray readScript(const QString& source)
{
    if (source == QLatin1String("-")) {
        QFile input;
        if (!input.open(stdin, QIODevice::ReadOnly))
            throw BatchError{QStringLiteral("batch: cannot read the standard input")};
        // One byte past the cap is asked for, so an input of exactly the cap passes while one byte
        // more is told apart from a full read.
        QByteArray bytes = input.read(kMaxScriptBytes + 1);
        if (bytes.size() > kMaxScriptBytes)
            throw BatchError{QStringLiteral("batch: the script is longer than %1 bytes")
                                 .arg(kMaxScriptBytes)};
        return bytes;
    }
    const FileReadResult read = ReadRegularFile(source, kMaxScriptBytes);
    // A file that is too large gets its own message naming the cap; any other failure reports the
    // reason the reader gives.
    if (read.failure && read.failure->kind == FileReadFailure::Kind::TooLarge)
        throw BatchError{QStringLiteral("batch: the script \"%1\" is longer than %2 bytes")
                             .arg(source)
                             .arg(kMaxScriptBytes)};
    if (read.failure)
        throw BatchError{QStringLiteral("batch: cannot read \"%1\": %2")
                             .arg(source, read.failure->reason)};
    return read.bytes;
}

// One command's captured text and exit code. A worker fills out and err without the lock while the
// state is Running, and sets code and Done under it. The printer reads a result only after it has
// seen Done under the lock.
struct Result {
    enum class State { Waiting, Running, Done } state = State::Waiting;
    int code = 0;
    QString out;
    QString err;
};

// Both streams write into this result's strings, never the process's. An exception becomes exit
// code 1 and an error line; out is flushed first so text written before the throw still lands in
// result.out.
int runOne(const BatchCommand& command, Result& result)
{
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    int code = 1;
    try {
        code = findCommand(command.words.front())->run(command.words.mid(1), out, err);
    } catch (const std::exception& e) {
        out.flush();
        PrintError(err, QString::fromUtf8(e.what()));
    }
    out.flush();
    err.flush();
    return code;
}

// What each command waits for: the last earlier command that writes a file it names, and
// every earlier one that names a file it writes. A command whose files are not known waits
// for all before it, and all after it wait for it.
struct Plan {
    // after[i] holds the indices that must be Done before command i starts; an index can appear
    // twice.
    std::vector<std::vector<size_t>> after;
    // alone[i] is 1 for a command whose row has no outputs function.
    std::vector<char> alone;
};

// One pass over the script. Every argument word is keyed as an absolute path, option or not, so a
// word that names no file can only add waits, never remove one. Example: 'ico make a.ico p.png'
// (0) then 'ico extract a.ico 0 q.png' (1): make lists a.ico and p.png as written, so 1 finds
// a.ico in lastWriter and waits for 0.
Plan plan(const BatchScript& script)
{
    const size_t count = script.commands.size();
    Plan plan{std::vector<std::vector<size_t>>(count), std::vector<char>(count, 0)};
    QHash<QString, size_t> lastWriter;
    QHash<QString, std::vector<size_t>> readers; // since the last write
    // Every later command waits for the latest alone command, and that one waits for all before
    // it, so the order through it is kept.
    std::optional<size_t> lastAlone;
    auto key = [](const QString& word) { return QFileInfo(word).absoluteFilePath(); };
    for (size_t i = 0; i < count; ++i) {
        const BatchCommand& command = script.commands[i];
        const CliCommand* cli = findCommand(command.words.front());
        std::vector<size_t>& after = plan.after[i];
        if (lastAlone)
            after.push_back(*lastAlone);
        if (!cli->outputs) {
            plan.alone[i] = 1;
            lastAlone = i;
            continue;
        }
        const QStringList args = command.words.mid(1);
        QStringList written;
        // Written files are keyed the same way as the argument words, so both sides compare equal.
        for (const QString& file : cli->outputs(args))
            written.append(key(file));
        // Read after write: a word an earlier command wrote makes this one wait for that writer.
        // Words this command does not write are recorded as readers until the path's next write.
        for (const QString& word : args) {
            const QString path = key(word);
            if (auto writer = lastWriter.find(path); writer != lastWriter.end())
                after.push_back(*writer);
            if (!written.contains(path))
                readers[path].push_back(i);
        }
        // A writer waits for the previous writer and for every reader since, then becomes the last
        // writer. take empties the reader list, so the next writer waits only on later readers.
        for (const QString& path : written) {
            if (auto writer = lastWriter.find(path); writer != lastWriter.end())
                after.push_back(*writer);
            const std::vector<size_t> earlier = readers.take(path);
            after.insert(after.end(), earlier.begin(), earlier.end());
            lastWriter.insert(path, i);
        }
    }
    return plan;
}

} // namespace

// Example: a "b c" '' \x yields four words: a, b c, an empty word and x. Opening a quote sets
// inWord, which is what keeps '' as a word.
QStringList SplitCommandLine(const QString& line)
{
    QStringList words;
    QString word;
    bool inWord = false;
    QChar quote;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quote == QLatin1Char('\'')) {
            if (c == quote)
                quote = QChar();
            else
                word += c;
        } else if (quote == QLatin1Char('"')) {
            if (c == quote)
                quote = QChar();
            else if (c == QLatin1Char('\\') && i + 1 < line.size() &&
                     (line[i + 1] == QLatin1Char('"') || line[i + 1] == QLatin1Char('\\')))
                word += line[++i];
            else
                word += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            inWord = true;
        } else if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            word += line[++i];
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (!quote.isNull())
        throw BatchError{QStringLiteral("a quote (%1) is left open").arg(quote)};
    if (inWord)
        words.append(word);
    return words;
}

BatchScript ReadBatchScript(const QStringList& args)
{
    BatchScript script;
    QStringList words = args;
    // --keep-going is removed wherever and however often it stands; the one word left names the
    // script.
    script.keepGoing = words.removeAll(QStringLiteral("--keep-going")) > 0;
    if (words.size() != 1)
        throw BatchError{QStringLiteral("batch takes [--keep-going] FILE, or - for the "
                                        "standard input")};
    const QString text = QString::fromUtf8(readScript(words.front()));
    // Splitting on \n alone leaves the \r of CRLF lines, which trimmed() removes. n + 1 is the
    // 1-based line number kept for messages.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        BatchCommand command;
        command.line = int(n + 1);
        command.text = line;
        try {
            command.words = SplitCommandLine(line);
        } catch (const BatchError& error) {
            throw BatchError{QStringLiteral("batch: line %1: %2").arg(n + 1).arg(error.text)};
        }
        if (command.words.isEmpty())
            continue;
        const CliCommand* cli = findCommand(command.words.front());
        // batch itself is refused, so no script runs a batch inside a batch.
        if (!cli || command.words.front() == QLatin1String("batch"))
            throw BatchError{QStringLiteral("batch: line %1: '%2' is not a command a batch runs")
                                 .arg(n + 1)
                                 .arg(command.words.front())};
        if (int(script.commands.size()) >= kMaxCommands)
            throw BatchError{
                QStringLiteral("batch: a script holds at most %1 commands").arg(kMaxCommands)};
        // If any command needs the GUI application, the whole script asks for it. main reads this
        // before it creates an application object.
        script.needsGuiApplication = script.needsGuiApplication || cli->needsGuiApplication;
        script.commands.push_back(std::move(command));
    }
    return script;
}

int RunBatchScript(const BatchScript& script, QTextStream& out, QTextStream& err)
{
    const size_t count = script.commands.size();
    const Plan order = plan(script);
    std::vector<Result> results(count);
    std::mutex mutex;
    std::condition_variable changed;
    size_t firstWaiting = 0;    // every command before it has started
    size_t firstUnfinished = 0; // every command before it is done
    size_t stopAt = count; // a failure stops the commands after it, never those before

    auto done = [&](size_t i) { return results[i].state == Result::State::Done; };
    // An alone command needs firstUnfinished to have reached it, that is, every earlier command
    // Done. Every command also needs all its planned predecessors Done.
    auto mayStart = [&](size_t i) {
        if (order.alone[i] && firstUnfinished < i)
            return false;
        return std::all_of(order.after[i].begin(), order.after[i].end(), done);
    };
    // Each worker loops under the lock. It moves firstWaiting past started commands and quits once
    // that reaches stopAt. It picks the first startable waiting command in the window, or sleeps
    // on changed when there is none. The command runs with the lock released; the result is then
    // stored and all waiters are woken.
    auto work = [&] {
        std::unique_lock lock(mutex);
        for (;;) {
            while (firstWaiting < count && results[firstWaiting].state != Result::State::Waiting)
                ++firstWaiting;
            // With no failure stopAt is count, so this is the normal end once every command has
            // started.
            if (firstWaiting >= stopAt)
                return;
            size_t next = count;
            // The window ends at stopAt, so after a failure only commands before it can be picked.
            // kLookAhead bounds the scan: with firstWaiting at 10 it checks 10 through 265.
            for (size_t i = firstWaiting; i < std::min(stopAt, firstWaiting + kLookAhead); ++i) {
                if (results[i].state == Result::State::Waiting && mayStart(i)) {
                    next = i;
                    break;
                }
            }
            if (next == count) {
                changed.wait(lock);
                continue;
            }
            results[next].state = Result::State::Running;
            lock.unlock();
            const int code = runOne(script.commands[next], results[next]);
            lock.lock();
            results[next].code = code;
            results[next].state = Result::State::Done;
            // stopAt only moves down. If commands 7 and 4 fail in that order, it ends at 4, and
            // command 5, if already running, is still waited for and reported.
            if (code != 0 && !script.keepGoing)
                stopAt = std::min(stopAt, next);
            while (firstUnfinished < count && done(firstUnfinished))
                ++firstUnfinished;
            // Wakes idle workers, whose candidates may now be startable, and the printer waiting
            // on this command.
            changed.notify_all();
        }
    };

    // Twice the cores: a command waits for its file to reach the disk about as long as it
    // computes, and another can use the core meanwhile.
    const unsigned threads = std::clamp(2 * std::thread::hardware_concurrency(), 2u, 8u);
    std::vector<std::jthread> workers;
    // Never more threads than commands; a thread that fails to start just leaves fewer workers.
    for (unsigned t = 0; t < threads && t < count; ++t) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    if (workers.empty() && count > 0)
        workers.emplace_back(work); // fails loudly when no thread at all can start

    // The results in the script's order, each as soon as it and those before it are done.
    int firstFailure = 0;
    int failedLine = 0;
    size_t notRun = 0;
    for (size_t i = 0; i < count; ++i) {
        std::unique_lock lock(mutex);
        // Results are taken in script order. The wait on i ends when it is Done, or when it lies
        // past the failure and never started.
        changed.wait(lock, [&] {
            return done(i) || (i > stopAt && results[i].state == Result::State::Waiting);
        });
        // Commands that never ran are only counted; no status line is printed for them.
        if (!done(i)) {
            ++notRun;
            continue;
        }
        // A Done result is never written again, so its strings are read without the lock.
        lock.unlock();
        const Result& result = results[i];
        const BatchCommand& command = script.commands[i];
        out << result.out;
        out.flush();
        err << result.err;
        err.flush();
        if (result.code == 0) {
            out << "line " << command.line << " ok: " << command.text << '\n';
        } else {
            out << "line " << command.line << " failed (exit " << result.code
                << "): " << command.text << '\n';
            // The first failure in script order, not in time, gives the return code and the line
            // named in the closing message.
            if (firstFailure == 0) {
                firstFailure = result.code;
                failedLine = command.line;
            }
        }
        out.flush();
    }
    // Destroying the jthreads joins each worker.
    workers.clear();
    if (notRun > 0)
        PrintError(err, QStringLiteral("batch: stopped after line %1 failed; %2 of %3 commands "
                                       "were not run")
                            .arg(failedLine)
                            .arg(notRun)
                            .arg(count));
    return firstFailure;
}

// The table's run function for batch reads and runs in one step; a script that cannot be read
// exits with 2 before any command runs.
int runBatchCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    try {
        return RunBatchScript(ReadBatchScript(args), out, err);
    } catch (const BatchError& error) {
        PrintError(err, error.text);
        return 2;
    }
}
