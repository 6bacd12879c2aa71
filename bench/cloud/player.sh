#!/usr/bin/env bash
# Writes the pgbench script of one simulated player: the stored functions the service calls
# for the load generator's player, in its order and with its values (sign up, load its
# record, create it, WRITES field writes, read it back; the sign-up first takes from its
# address's sign-in budget, every request after it from the player's budget; each write
# checks the player's quota), so that pgbench gives the database's own rate for the same
# work. The figures are the service's settings of the same names (cloud.json).
#   bench/cloud/player.sh WRITES BURST PER_SECOND SIGN_IN_BURST SIGN_IN_PER_SECOND \
#       QUOTA_BYTES QUOTA_LEAVES >player.sql
set -euo pipefail
writes=${1:-20}
burst=${2:-120}
per_second=${3:-10}
sign_in_burst=${4:-30}
sign_in_per_second=${5:-1}
quota_bytes=${6:-1048576}
quota_leaves=${7:-10000}
take="SELECT take_request(:uid, $burst::double precision, $per_second::double precision);"
quota=":node, $quota_bytes::bigint, $quota_leaves::bigint"
echo "SELECT take_request('address:127.0.0.1', $sign_in_burst::double precision, $sign_in_per_second::double precision);"
echo "SELECT signed_user AS uid, 'users/' || signed_user AS node FROM sign_in('device', md5(random()::text) || md5(random()::text), md5(random()::text), '', md5(random()::text) || md5(random()::text), 5184000)"
echo '\gset'
echo "$take"
echo "SELECT leaf_path, leaf_value FROM read_subtree(:node);"
echo "$take"
echo "SELECT write_subtree(:uid, 'pgbench', 1, :node, json_build_object(:node || '/IsTest', 'false', :node || '/CurrLevel', '0', :node || '/CurrTextureIndex', '0', :node || '/Life', '0', :node || '/CurrItems', '\"\"', :node || '/ItemsUnlocked', '\"\"', :node || '/Gold', '0'), $quota);"
fields=(Life CurrTextureIndex CurrItems ItemsUnlocked) # a level and its gold rise only with a verified run
for ((write = 0; write < writes; write++)); do
    field=${fields[$((write % 4))]}
    echo "$take"
    value=$write # the text fields take a string
    if ((write % 4 >= 2)); then value="\"$write\""; fi
    echo "SELECT write_subtree(:uid, 'pgbench', $((write + 2)), :node || '/$field', json_build_object(:node || '/$field', '$value'), $quota);"
done
echo "$take"
echo "SELECT leaf_path, leaf_value FROM read_subtree(:node);"
