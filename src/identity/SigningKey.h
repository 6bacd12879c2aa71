// The identity provider's RSA signing key, kept in a PEM file that only its owner may
// read (mode 0600): made there on first use, refused when others can read it.
#pragma once

#include <optional>
#include <string>

namespace identity
{

class SigningKey
{
public:
    static constexpr int BITS = 3072;

    // The key in path, made now when there is no file; nullopt with the reason in error.
    static std::optional<SigningKey> LoadOrCreate(const std::string& path, std::string& error);

    const std::string& PrivatePem() const { return m_privatePem; } // never logged
    const std::string& PublicPem() const { return m_publicPem; }

private:
    std::string m_privatePem;
    std::string m_publicPem;
};

} // namespace identity
