// How an asynchronous request to an outside service ended.
#pragma once

namespace platform
{

enum class RequestStatus
{
    SUCCESS,   // the service answered; the result carries its value
    FAILURE,   // the service refused or could not be reached; the result carries a text
    CANCELLED, // the request was abandoned before an answer; no value, no text
};

} // namespace platform
