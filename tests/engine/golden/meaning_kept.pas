unit A;
interface
const
  C: TArray<Integer>=[];
procedure P(S: TArray<Char>= []);
implementation
procedure P(S: TArray<Char>= []);
begin
  if Check(Lo<Hi, Val>=(Limit)) then
    x; // /x
end;
end.
