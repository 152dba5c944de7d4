// A fresh folder of the test's own under the system's temporary folder,
// removed with everything in it when the object goes.
#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

// Makes a new, empty folder under the system's temporary folder on construction and removes it
// with everything in it on destruction. Copying is forbidden, so one object alone owns and removes
// each folder.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::random_device random;
        // create_directory gives false when the name already exists, so a clash or an error just
        // tries another random number; after 100 failures construction throws.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const auto candidate =
                std::filesystem::temp_directory_path() / ("tsn-platform-" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) {
                m_path = candidate;
                return;
            }
        }
        throw std::runtime_error("no temporary folder could be made");
    }
    ~TemporaryFolder() {
        // The error_code overload keeps the destructor from throwing; a folder that cannot be
        // removed is left behind without notice.
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    const std::filesystem::path &path() const { return m_path; }
    std::filesystem::path operator/(const std::string &name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};
