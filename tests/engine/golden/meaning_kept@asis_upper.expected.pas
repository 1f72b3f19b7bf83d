unit A;
interface
const
  C: TARRAY<Integer> =[];
procedure P(S: TARRAY<Char> = []);
implementation
procedure P(S: TARRAY<Char> = []);
begin
  if CHECK(LO<HI, VAL>=(LIMIT)) then
    X; // /x
end;
end.
