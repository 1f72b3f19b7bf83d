unit MeaningGenerics;

interface

type
  TBox<T> = class
    FItems: TArray<T>;
  end;

  TPair<K, V: class> =record
    Key: K;
    Value: V;
  end;

const
  Empty: TArray<Integer> =[];

procedure Fill(S: TArray<Char> = []);
function Check(A, B: Boolean): Boolean;

implementation

procedure Fill(S: TArray<Char> = []);
var
  Lo, Hi, Val, Limit: Integer;
begin
  if Check(Lo<Hi, Val>=(Limit)) then
    Exit;
  Lo := Ord(Check(Lo<Hi, Val>=Limit));
end;

function Check(A, B: Boolean): Boolean;
begin
  Result := A and B;
end;

end.
