#!/usr/bin/env bash
# Writes the pgbench script of one simulated player: the stored functions the service calls
# for the load generator's player, in its order and with its values (sign up, load its
# record, create it, WRITES field writes, read it back; every request after the sign-up
# first takes from the player's budget), so that pgbench gives the database's own rate for
# the same work.   bench/cloud/player.sh WRITES BURST PER_SECOND >player.sql
set -euo pipefail
writes=${1:-20}
burst=${2:-120}
per_second=${3:-10}
take="SELECT take_request(:uid, $burst::double precision, $per_second::double precision);"
echo "SELECT signed_user AS uid, 'users/' || signed_user AS node FROM sign_in('device', md5(random()::text) || md5(random()::text), md5(random()::text), '', md5(random()::text) || md5(random()::text), 5184000)"
echo '\gset'
echo "$take"
echo "SELECT leaf_path, leaf_value FROM read_subtree(:node);"
echo "$take"
echo "SELECT write_subtree(:uid, 'pgbench', 1, :node, json_build_object(:node || '/IsTest', 'false', :node || '/CurrLevel', '0', :node || '/CurrTextureIndex', '0', :node || '/Life', '0', :node || '/CurrItems', '\"\"', :node || '/ItemsUnlocked', '\"\"', :node || '/Gold', '0'));"
fields=(CurrLevel Gold Life CurrTextureIndex)
for ((write = 0; write < writes; write++)); do
    field=${fields[$((write % 4))]}
    echo "$take"
    echo "SELECT write_subtree(:uid, 'pgbench', $((write + 2)), :node || '/$field', json_build_object(:node || '/$field', '$write'));"
done
echo "$take"
echo "SELECT leaf_path, leaf_value FROM read_subtree(:node);"
