// The floor: the least work any command over a record file has to do, to measure our commands
// against. It reads INPUT in 1 MiB blocks, splits it into lines and comma-, tab- or
// space-separated fields, parses every field that starts like a number with std::from_chars,
// formats three numbers a line with std::to_chars, and writes exactly BYTES bytes to OUTPUT (the
// size of the real command's output), in a few MiB whatever the input's size.
// Usage: vellcomm-floor INPUT OUTPUT BYTES
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kBlock = 1 << 20;

class Output {
public:
    Output(int fd, unsigned long long bytes) : m_fd(fd), m_left(bytes) { m_buffer.reserve(kBlock); }

    // Appends what still fits under the byte budget; flushes whole blocks.
    void Append(const char* data, std::size_t size) {
        const unsigned long long room = m_left - m_buffer.size();
        if (size > room)
            size = static_cast<std::size_t>(room);
        m_buffer.append(data, size);
        if (m_buffer.size() >= kBlock)
            Flush();
    }

    // Pads to the budget so the floor writes as many bytes as the command did.
    bool Finish() {
        Flush();
        std::string filler(kBlock, ' ');
        while (m_left > 0) {
            Append(filler.data(), filler.size());
            Flush();
        }
        return m_ok;
    }

private:
    void Flush() {
        std::size_t done = 0;
        while (done < m_buffer.size()) {
            ssize_t n = write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
            if (n <= 0) {
                m_ok = false;
                m_left = 0;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        m_left -= std::min<unsigned long long>(m_left, done);
        m_buffer.clear();
    }

    int m_fd;
    unsigned long long m_left;
    std::string m_buffer;
    bool m_ok = true;
};

bool StartsLikeNumber(std::string_view field) {
    if (field.empty())
        return false;
    char c = field.front();
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

// Parses the line's numbers and writes three of them back as text.
void Line(std::string_view line, Output& out, double& sum) {
    double numbers[3] = {0, 0, 0};
    int count = 0;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find_first_of(",\t ", start);
        if (end == std::string_view::npos)
            end = line.size();
        std::string_view field = line.substr(start, end - start);
        if (StartsLikeNumber(field)) {
            double value = 0;
            if (std::from_chars(field.data(), field.data() + field.size(), value).ec ==
                std::errc()) {
                sum += value;
                if (count < 3)
                    numbers[count] = value;
                ++count;
            }
        }
        start = end + 1;
    }
    char text[96];
    char* at = text;
    for (double value : numbers) {
        at = std::to_chars(at, text + sizeof text - 2, value, std::chars_format::fixed, 3).ptr;
        *at++ = ',';
    }
    at[-1] = '\r';
    *at++ = '\n';
    out.Append(text, static_cast<std::size_t>(at - text));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: vellcomm-floor INPUT OUTPUT BYTES\n");
        return 2;
    }
    int in = open(argv[1], O_RDONLY);
    int outFd = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || outFd < 0) {
        std::perror("vellcomm-floor");
        return 1;
    }
    Output out(outFd, std::strtoull(argv[3], nullptr, 10));
    std::vector<char> block(kBlock);
    std::string carry;  // the line cut by the block's end
    double sum = 0;
    for (;;) {
        ssize_t n = read(in, block.data(), block.size());
        if (n < 0) {
            std::perror("vellcomm-floor");
            return 1;
        }
        if (n == 0)
            break;
        std::string_view rest(block.data(), static_cast<std::size_t>(n));
        for (;;) {
            std::size_t eol = rest.find('\n');
            if (eol == std::string_view::npos) {
                carry.append(rest);
                break;
            }
            std::string_view line = rest.substr(0, eol);
            if (!carry.empty()) {
                carry.append(line);
                line = carry;
            }
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            Line(line, out, sum);
            carry.clear();
            rest.remove_prefix(eol + 1);
        }
    }
    if (!carry.empty())
        Line(carry, out, sum);
    close(in);
    bool ok = out.Finish();
    close(outFd);
    // The sum keeps the parsing from being optimised away.
    std::fprintf(stderr, "%s", sum == 0.12345 ? " " : "");
    return ok ? 0 : 1;
}
